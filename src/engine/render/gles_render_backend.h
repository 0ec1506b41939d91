#pragma once
// The OpenGL ES 3.0 backend. Meshes and textures are uploaded on first use and again whenever their
// `version` moves on; every batch is one glDrawElementsInstanced with the instance attributes
// streamed into one buffer per view (orphaned each time, so the driver never waits for the GPU).
// Needs the window's GL context to be current on the calling thread for its whole life.
#include "engine/render/render_backend.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GlesRenderBackend : public RenderBackend
{
public:
    // Compiles the shaders; null with `error` set when the context cannot run them.
    static std::unique_ptr<GlesRenderBackend> Create(std::string& error);
    ~GlesRenderBackend() override;

    bool drawsPixels() const override { return true; }
    void BeginFrame(glm::ivec2 size, glm::vec4 clearColor) override;
    void DrawView(const RenderView& view) override;
    void DrawUi(const UiPass& pass) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, glm::ivec2& size) override;
    void EndFrame() override;

    // Shows a finished frame (the window's buffer swap). With one set, a frame is handed to the GL
    // driver to draw when it ends and shown when the next frame begins: a software rasteriser then
    // fills the pixels of one frame while the game computes the next, instead of the game waiting
    // for it. A frame still waiting when the backend goes is shown then. Without one the caller shows
    // its frames itself.
    void SetPresent(std::function<void()> present);

    // GL objects alive for meshes and textures (tests check that dead ones are released).
    size_t cachedMeshCount() const;
    size_t cachedTextureCount() const;

private:
    struct Impl;
    explicit GlesRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
