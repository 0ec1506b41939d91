#pragma once
// The headless backend: accepts every frame and draws nothing. The renderer still builds the frame,
// so its statistics match a windowed run.
#include "engine/render/render_backend.h"

namespace engine {

class NullRenderBackend : public RenderBackend
{
public:
    bool drawsPixels() const override { return false; }
    void BeginFrame(glm::ivec2, glm::vec4) override { ++frames_; }
    void DrawView(const RenderView&) override {}
    void DrawUi(const UiPass&) override {}
    bool ReadPixels(std::vector<uint8_t>&, glm::ivec2&) override { return false; }
    int frames() const { return frames_; }

private:
    int frames_ = 0;
};

} // namespace engine
