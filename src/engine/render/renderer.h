#pragma once
// The render system: once per frame, after LateUpdate, it draws what the main camera sees, then the
// interface's draw list on top (with the 3D views the interface embeds), saves requested screenshots
// and counts the work. The backend decides whether pixels are produced; the frame is built the same
// way either way, so a headless run behaves and counts like a windowed one.
#include "engine/core/frame_split.h"
#include "engine/core/scene_system.h"
#include "engine/render/internal/view_builder.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_stats.h"

#include <memory>

namespace engine {

class Renderer : public SceneSystem
{
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);

    void OnRender(Scene& scene) override;
    // Draws one frame of Screen::width() × Screen::height() pixels now.
    void RenderFrame(Scene& scene);

    // The work of the last frame drawn.
    const RenderStats& stats() const { return stats_; }
    RenderBackend& backend() { return *backend_; }
    // The developer overlay (draw calls, triangles, frame time); F3 toggles it. F4 toggles the world
    // view (DebugDraw).
    bool overlayVisible() const { return overlay_; }
    void SetOverlayVisible(bool visible) { overlay_ = visible; }
    // The frame-time split the overlay shows beside its counters (the runtime's); null: none.
    void SetFrameSplit(const FrameSplit* split) { split_ = split; }

private:
    void DrawOverlay(UiPass& pass) const;
    void DrawFrameSplit(UiPass& pass, float top) const;
    void DrawWorldView(UiPass& pass) const;
    void SaveScreenshots();

    std::unique_ptr<RenderBackend> backend_;
    ViewBuilder builder_;
    RenderView view_;
    UiPass ui_;
    RenderStats stats_;
    RenderStats shownStats_; // the previous frame's, which the overlay shows
    bool overlay_ = false;
    const FrameSplit* split_ = nullptr;
};

} // namespace engine
