#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/screen_capture.h"
#include "engine/render/ui_batcher.h"
#include "engine/ui/font.h"

#include <cmath>
#include <cstdio>

namespace engine {

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

void Renderer::OnRender(Scene& scene)
{
    if (Input::GetKeyDown(Key::F3)) overlay_ = !overlay_;
    RenderFrame(scene);
}

void Renderer::RenderFrame(Scene& scene)
{
    shownStats_ = stats_;
    stats_ = {};
    builder_.NextFrame();
    const glm::ivec2 size(Screen::width(), Screen::height());
    Camera* main = Camera::main();
    backend_->BeginFrame(size, main ? main->backgroundColor : glm::vec4(0, 0, 0, 1));
    if (main) {
        builder_.Build(scene, *main, {0, 0, size.x, size.y}, view_, stats_);
        view_.clearColor = false; // BeginFrame cleared to this camera's background
        backend_->DrawView(view_);
    }

    auto flushUi = [this] {
        if (ui_.batches.empty()) return;
        UiBatcher::Count(ui_, stats_);
        backend_->DrawUi(ui_);
        ui_.Clear();
    };
    ui_.Clear();
    for (const auto& item : DrawList2D::Frame().items) {
        if (const auto* quad = std::get_if<Quad2D>(&item)) {
            UiBatcher::Add(*quad, ui_);
            continue;
        }
        // A camera's view inside the interface, drawn over whatever the interface drew before it.
        const auto& viewport = std::get<CameraViewport2D>(item);
        Camera* camera = viewport.camera.get();
        if (!camera || !camera->isActiveAndEnabled()) continue;
        glm::ivec2 lo(static_cast<int>(std::floor(viewport.min.x)),
                      static_cast<int>(std::floor(viewport.min.y)));
        glm::ivec2 hi(static_cast<int>(std::ceil(viewport.max.x)),
                      static_cast<int>(std::ceil(viewport.max.y)));
        if (hi.x <= lo.x || hi.y <= lo.y) continue;
        flushUi();
        builder_.Build(scene, *camera, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, view_, stats_);
        view_.clearColor = camera->backgroundColor.a > 0.0f;
        backend_->DrawView(view_);
    }
    if (overlay_) DrawOverlay(ui_);
    flushUi();
    SaveScreenshots();
    backend_->EndFrame();
}

void Renderer::DrawOverlay(UiPass& pass) const
{
    Font* font = Font::Default();
    if (!font) return;
    char text[192];
    std::snprintf(text, sizeof text,
                  "%.1f ms\ndraw calls %d (ui %d)\ntriangles %lld\ninstances %d, culled %d",
                  static_cast<double>(Time::unscaledDeltaTime()) * 1000.0, shownStats_.drawCalls,
                  shownStats_.uiDrawCalls, static_cast<long long>(shownStats_.triangles),
                  shownStats_.instances, shownStats_.culled);
    const float px = 20.0f, margin = 8.0f;
    const float top = static_cast<float>(Screen::height()) - margin;
    glm::vec2 extent = font->Measure(text, px);
    Quad2D panel;
    glm::vec2 lo(margin - 4.0f, top - extent.y - 4.0f), hi(margin + extent.x + 4.0f, top + 4.0f);
    panel.corners[0] = lo, panel.corners[1] = {hi.x, lo.y}, panel.corners[2] = hi,
    panel.corners[3] = {lo.x, hi.y};
    panel.color = glm::vec4(0, 0, 0, 0.6f);
    panel.cornerRadius = 6.0f;
    UiBatcher::Add(panel, pass);
    Rect box{{margin, 0.0f}, {margin + extent.x, top}};
    for (const GlyphQuad& g : font->Layout(text, px, TextAnchor::UpperLeft, box)) {
        Quad2D q;
        q.corners[0] = g.min, q.corners[1] = {g.max.x, g.min.y}, q.corners[2] = g.max,
        q.corners[3] = {g.min.x, g.max.y};
        q.uvs[0] = {g.uvMin.x, g.uvMax.y}, q.uvs[1] = g.uvMax, q.uvs[2] = {g.uvMax.x, g.uvMin.y},
        q.uvs[3] = g.uvMin;
        q.texture = font->atlas();
        q.alphaMask = true;
        q.color = glm::vec4(1.0f, 1.0f, 0.6f, 1.0f);
        UiBatcher::Add(q, pass);
    }
}

void Renderer::SaveScreenshots()
{
    if (!ScreenCapture::hasRequests()) return;
    std::vector<std::string> requests = ScreenCapture::TakeRequests();
    std::vector<uint8_t> pixels;
    glm::ivec2 size(0);
    if (!backend_->drawsPixels() || !backend_->ReadPixels(pixels, size)) {
        for (const std::string& path : requests)
            Log::Warning(LogChannel::Render, "screenshot " + path +
                                                 " not saved: this run has no renderer that draws pixels"
                                                 " (headless)");
        return;
    }
    for (const std::string& path : requests) {
        std::string error = ScreenCapture::WritePng(path, pixels, size);
        if (error.empty())
            Log::Info(LogChannel::Render, "screenshot saved to " + path);
        else
            Log::Error(LogChannel::Render, error);
    }
}

} // namespace engine
