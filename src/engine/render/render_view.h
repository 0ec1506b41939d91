#pragma once
// What the renderer hands its backend: one camera's view as instanced batches in drawing order, and
// interface quads as batches of vertices. Built on the CPU by ViewBuilder and UiBatcher, so the null
// backend sees exactly the work the GLES one would do.
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// Per-instance data, four vec4 attributes: the rows of the affine model matrix and a colour that
// multiplies the material's.
struct InstanceData
{
    glm::vec4 row0{1, 0, 0, 0};
    glm::vec4 row1{0, 1, 0, 0};
    glm::vec4 row2{0, 0, 1, 0};
    glm::vec4 color{1.0f};

    static InstanceData From(const glm::mat4& model, glm::vec4 color = glm::vec4(1.0f))
    {
        InstanceData d;
        d.row0 = {model[0][0], model[1][0], model[2][0], model[3][0]};
        d.row1 = {model[0][1], model[1][1], model[2][1], model[3][1]};
        d.row2 = {model[0][2], model[1][2], model[2][2], model[3][2]};
        d.color = color;
        return d;
    }
};

// One draw call: `instanceCount` copies of `mesh` with `material`, starting at `firstInstance` of the
// view's instance array.
struct DrawBatch
{
    MeshPtr mesh;
    MaterialPtr material;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

struct RenderView
{
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::ivec4 viewport{0, 0, 1, 1}; // x, y, width, height in pixels from the bottom left
    bool clearColor = true;          // false: draw over what is there (depth is always cleared)
    glm::vec4 clearColorValue{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f}; // where the light travels
    glm::vec3 lightColor{0.0f};                  // colour × intensity; black without a light
    glm::vec3 ambientColor{0.0f};
    std::vector<InstanceData> instances;
    std::vector<DrawBatch> batches; // opaque first, then shadows, then transparent back to front

    void Clear()
    {
        instances.clear();
        batches.clear();
    }
};

struct UiVertex
{
    glm::vec2 position{0.0f}; // pixels from the bottom left of the drawable
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    glm::vec4 rect{0.0f}; // centre and half size of the quad, for rounded corners
    float cornerRadius = 0.0f;
};

struct UiBatch
{
    TexturePtr texture; // null: plain colour
    bool alphaMask = false;
    glm::ivec4 scissor{0, 0, -1, -1}; // x, y, width, height; negative width: none
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

// A run of interface quads drawn in order, four vertices per quad.
struct UiPass
{
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    void Clear()
    {
        vertices.clear();
        batches.clear();
    }
};

} // namespace engine
