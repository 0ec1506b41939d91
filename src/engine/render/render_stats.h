#pragma once
// What one frame asked of the GPU. The null backend counts the same calls the GLES one issues, so a
// headless run reports the figures a windowed one would.
#include <cstdint>

namespace engine {

struct RenderStats
{
    int drawCalls = 0;     // every instanced or 2D draw call
    int meshDrawCalls = 0; // of these, the 3D ones (meshes, sprites, particles, labels, shadows)
    int uiDrawCalls = 0;   // of these, the interface ones
    int64_t triangles = 0; // 3D triangles × instances plus interface quads × 2
    int instances = 0;     // 3D instances drawn
    int culled = 0;        // renderers skipped because they were outside the view
    int views = 0;         // camera views drawn (the main one and interface viewports)
};

} // namespace engine
