#pragma once
// The drawing side of the renderer: GLES 3 with a window, or nothing at all when headless.
#include "engine/render/render_view.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class RenderBackend
{
public:
    virtual ~RenderBackend() = default;
    // Whether this backend produces pixels (false for the null backend).
    virtual bool drawsPixels() const = 0;
    // Starts a frame of `size` pixels cleared to `clearColor`.
    virtual void BeginFrame(glm::ivec2 size, glm::vec4 clearColor) = 0;
    virtual void DrawView(const RenderView& view) = 0;
    virtual void DrawUi(const UiPass& pass) = 0;
    // The frame drawn so far as RGBA rows from the top; false when there are no pixels to read.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, glm::ivec2& size) = 0;
    virtual void EndFrame() {}
};

} // namespace engine
