/*
 * Draws a frame by turning the scene and the frame's 2D list into calls on the backend. The main
 * camera's view goes first; then the 2D items are walked in order, with quads gathered into one
 * pass that is flushed whenever a camera viewport has to be drawn between them. Debug lines and
 * the statistics overlay join the last pass, so they end up on top, and screenshots are read back
 * before the frame ends. The view and the pass are members refilled several times a frame, so each
 * must reach the backend before it is built again.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/internal/ui_batcher.h"
#include "engine/render/screen_capture.h"
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {

// A line `pixels` wide from a to b, in window pixels.
Quad2D Segment(glm::vec2 a, glm::vec2 b, float pixels, glm::vec4 color)
{
    // The quad extends half the thickness to either side of the line. From (0,0) to (10,0) at 2
    // pixels the corners are (0,-1), (10,-1), (10,1), (0,1). Ends that nearly coincide have no
    // usable direction, so the x axis stands in and a division by zero is avoided.
    glm::vec2 along = b - a;
    const float length = glm::length(along);
    along = length > 1e-4f ? along / length : glm::vec2(1.0f, 0.0f);
    const glm::vec2 side = glm::vec2(-along.y, along.x) * (pixels * 0.5f);
    Quad2D q;
    q.corners[0] = a - side, q.corners[1] = b - side, q.corners[2] = b + side, q.corners[3] = a + side;
    q.color = color;
    return q;
}

Quad2D Rectangle(glm::vec2 lo, glm::vec2 hi, glm::vec4 color, float cornerRadius = 0.0f)
{
    Quad2D q;
    q.corners[0] = lo, q.corners[1] = {hi.x, lo.y}, q.corners[2] = hi, q.corners[3] = {lo.x, hi.y};
    q.color = color;
    q.cornerRadius = cornerRadius;
    return q;
}

void AddText(UiPass& pass, Font& font, const std::string& text, float px, Rect box, glm::vec4 color)
{
    for (const GlyphQuad& g : font.Layout(text, px, TextAnchor::UpperLeft, box)) {
        Quad2D q;
        q.corners[0] = g.min, q.corners[1] = {g.max.x, g.min.y}, q.corners[2] = g.max,
        q.corners[3] = {g.min.x, g.max.y};
        // Corners start at the lower left while v grows downwards in the atlas, so the bottom
        // corners take uvMax.y and the top ones uvMin.y.
        q.uvs[0] = {g.uvMin.x, g.uvMax.y}, q.uvs[1] = g.uvMax, q.uvs[2] = {g.uvMax.x, g.uvMin.y},
        q.uvs[3] = g.uvMin;
        q.texture = font.atlas();
        q.alphaMask = true;
        q.color = color;
        UiBatcher::Add(q, pass);
    }
}

// The main camera's view of world points: camera space (z forward) and its projection to pixels.
struct Projection
{
    glm::vec3 position;
    glm::quat toCamera;
    float nearZ, tanHalf, aspect;
    glm::vec2 size;

    // The near distance is kept at 0.01 or more, so a point that passed the near test can be
    // divided by its depth. tanHalf belongs to the vertical field of view; the horizontal one
    // follows from the aspect.
    explicit Projection(const Camera& camera)
        : position(camera.transform().position()), toCamera(glm::inverse(camera.transform().rotation())),
          nearZ(std::max(camera.nearClipPlane, 0.01f)),
          tanHalf(std::tan(glm::radians(camera.fieldOfView) * 0.5f)), aspect(camera.aspect()),
          size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()))
    {}
    glm::vec3 ToCamera(glm::vec3 world) const { return toCamera * (world - position); }
    // Needs local.z to be positive, so test or clip against nearZ first. With tanHalf 1, aspect
    // 0.5 and a 540 × 1080 window, (0.5, 1, 2) lands at (405, 810), counted from the bottom left.
    glm::vec2 ToPixels(glm::vec3 local) const
    {
        return {(local.x / (local.z * tanHalf * aspect) + 1.0f) * 0.5f * size.x,
                (local.y / (local.z * tanHalf) + 1.0f) * 0.5f * size.y};
    }
    // Cuts the part of a segment behind the near plane; false when nothing is left.
    bool Clip(glm::vec3& a, glm::vec3& b) const
    {
        // Past this test at most one end is behind the plane, so only one of the cuts runs and its
        // divisor is positive. With nearZ 1, a.z = -1 and b.z = 3, the factor is 2 / 4 and `a`
        // moves to the midpoint, where z is 1.
        if (a.z < nearZ && b.z < nearZ) return false;
        if (a.z < nearZ) a = glm::mix(a, b, (nearZ - a.z) / (b.z - a.z));
        if (b.z < nearZ) b = glm::mix(b, a, (nearZ - b.z) / (a.z - b.z));
        return true;
    }
};

} // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

void Renderer::OnRender(Scene& scene)
{
    // The keys are read before drawing, so a toggle already shows in this frame.
    if (Input::GetKeyDown(Key::F3)) overlay_ = !overlay_;
    if (Input::GetKeyDown(Key::F4)) DebugDraw::SetVisible(!DebugDraw::visible());
    RenderFrame(scene);
}

void Renderer::RenderFrame(Scene& scene)
{
    // The overlay is drawn while this frame is still being counted, its own quads included, so it
    // shows the finished figures of the frame before.
    shownStats_ = stats_;
    stats_ = {};
    builder_.NextFrame();
    const glm::ivec2 size(Screen::width(), Screen::height());
    Camera* main = Camera::main();
    // The main view is built before the frame begins: beginning shows the frame before, which may
    // wait for the driver to finish drawing it, and the building needs no driver.
    if (main) builder_.Build(scene, *main, {0, 0, size.x, size.y}, view_, stats_);
    backend_->BeginFrame(size, main ? main->backgroundColor : glm::vec4(0, 0, 0, 1));
    if (main) {
        view_.clearColor = false; // BeginFrame cleared to this camera's background
        backend_->DrawView(view_);
    }

    // Sends the gathered quads and empties the pass; an empty pass costs no draw call. Counting
    // has to come before Clear, which removes the batches.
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
        // Rounding outwards covers pixels the viewport only partly touches: 10.4 to 20.2 becomes
        // 10 to 21, 11 pixels wide.
        glm::ivec2 lo(static_cast<int>(std::floor(viewport.min.x)),
                      static_cast<int>(std::floor(viewport.min.y)));
        glm::ivec2 hi(static_cast<int>(std::ceil(viewport.max.x)),
                      static_cast<int>(std::ceil(viewport.max.y)));
        // Empty or inverted rectangles are skipped before the flush, so they do not split the
        // interface into extra passes.
        if (hi.x <= lo.x || hi.y <= lo.y) continue;
        flushUi();
        builder_.Build(scene, *camera, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, view_, stats_);
        // A background with zero alpha keeps the interface behind the viewport visible.
        view_.clearColor = camera->backgroundColor.a > 0.0f;
        backend_->DrawView(view_);
    }
    if (DebugDraw::visible()) DrawWorldView(ui_);
    if (overlay_) DrawOverlay(ui_);
    flushUi();
    // Comes after the last flush so the picture includes the interface and overlays, and before
    // EndFrame closes the frame.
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
    // y counts up from the bottom of the window, so text hangs down from here: in a window 1080
    // high, top is 1072.
    const float top = static_cast<float>(Screen::height()) - margin;
    glm::vec2 extent = font->Measure(text, px);
    Quad2D panel;
    glm::vec2 lo(margin - 4.0f, top - extent.y - 4.0f), hi(margin + extent.x + 4.0f, top + 4.0f);
    panel.corners[0] = lo, panel.corners[1] = {hi.x, lo.y}, panel.corners[2] = hi,
    panel.corners[3] = {lo.x, hi.y};
    panel.color = glm::vec4(0, 0, 0, 0.6f);
    panel.cornerRadius = 6.0f;
    UiBatcher::Add(panel, pass);
    AddText(pass, *font, text, px, Rect{{margin, 0.0f}, {margin + extent.x, top}},
            glm::vec4(1.0f, 1.0f, 0.6f, 1.0f));
    DrawFrameSplit(pass, lo.y - margin);
}

// A window under the counters: a row per system and per part of the frame, its milliseconds and a
// bar of its share of the frame's work.
void Renderer::DrawFrameSplit(UiPass& pass, float top) const
{
    Font* font = Font::Default();
    if (!font || !split_) return;
    const float px = 20.0f, margin = 8.0f, pad = 8.0f, rowHeight = 26.0f;
    const float valueWidth = 70.0f, barWidth = 220.0f;
    const std::vector<FrameSplit::Row>& rows = split_->rows();
    char text[96];
    std::snprintf(text, sizeof text, "frame split, ms per frame (mean of %d)", FrameSplit::kFrames);
    // Copies the text, because addRow reuses the same buffer for its numbers.
    const std::string heading = rows.empty() ? "frame split: measuring..." : text;
    float labelWidth = font->Measure("frame work", px).x;
    for (const FrameSplit::Row& row : rows) labelWidth = std::max(labelWidth, font->Measure(row.label, px).x);
    labelWidth += pad * 2.0f;
    const float width =
        pad * 2.0f + std::max(labelWidth + valueWidth + pad + barWidth, font->Measure(heading, px).x);
    // The two extra rows are the heading and the total: 5 rows give 7 × 26 + 16 = 198 pixels.
    // Before any rows exist only the heading is shown.
    const float height = pad * 2.0f + rowHeight * static_cast<float>(rows.empty() ? 1 : rows.size() + 2);
    UiBatcher::Add(
        Rectangle({margin - 4.0f, top - height}, {margin - 4.0f + width, top}, {0, 0, 0, 0.85f}, 6.0f), pass);
    const glm::vec4 title(1.0f, 1.0f, 0.6f, 1.0f), label(0.92f, 0.92f, 0.92f, 1.0f),
        bar(0.35f, 0.8f, 1.0f, 0.9f);
    const float left = margin - 4.0f + pad;
    float y = top - pad;
    AddText(pass, *font, heading, px, Rect{{left, 0.0f}, {left + width, y}}, title);
    y -= rowHeight;
    // The lower bound keeps the shares below from dividing by zero when no work was measured.
    const double work = std::max(split_->workMilliseconds(), 1e-6);
    // Each call moves `y` down one row, so the order of the calls is the order on screen.
    auto addRow = [&](const std::string& name, double ms, glm::vec4 color) {
        AddText(pass, *font, name, px, Rect{{left, 0.0f}, {left + labelWidth, y}}, color);
        std::snprintf(text, sizeof text, "%.2f", ms);
        // Numbers are aligned to this right edge by starting them one text width to its left.
        const float valueRight = left + labelWidth + valueWidth;
        const float w = font->Measure(text, px).x;
        AddText(pass, *font, text, px, Rect{{valueRight - w, 0.0f}, {valueRight, y}}, color);
        const float barLeft = valueRight + pad;
        // A row of 4 ms out of 16 fills a quarter of the track, 55 pixels. The clamp keeps a row
        // larger than the total inside it.
        const float length = barWidth * static_cast<float>(std::clamp(ms / work, 0.0, 1.0));
        const float barTop = y - rowHeight * 0.2f, barBottom = y - rowHeight * 0.75f;
        UiBatcher::Add(Rectangle({barLeft, barBottom}, {barLeft + barWidth, barTop}, {1, 1, 1, 0.12f}), pass);
        if (length > 0.5f)
            UiBatcher::Add(Rectangle({barLeft, barBottom}, {barLeft + length, barTop}, bar), pass);
        y -= rowHeight;
    };
    for (const FrameSplit::Row& row : rows) addRow(row.label, row.milliseconds, label);
    if (!rows.empty()) addRow("frame work", split_->workMilliseconds(), title);
}

void Renderer::DrawWorldView(UiPass& pass) const
{
    const DebugDraw& draw = DebugDraw::Paint();
    if (const Camera* camera = Camera::main()) {
        const Projection view(*camera);
        for (const DebugDraw::Line& line : draw.lines()) {
            glm::vec3 a = view.ToCamera(line.from), b = view.ToCamera(line.to);
            if (!view.Clip(a, b)) continue;
            UiBatcher::Add(Segment(view.ToPixels(a), view.ToPixels(b), 2.0f, line.color), pass);
        }
        for (const DebugDraw::Dot& dot : draw.dots()) {
            const glm::vec3 local = view.ToCamera(dot.at);
            // A dot has no length to cut, so it is dropped whole once its centre is nearer than
            // the near plane.
            if (local.z < view.nearZ) continue;
            const glm::vec2 at = view.ToPixels(local);
            const float r = dot.pixels * 0.5f;
            // A dark disc 1.5 pixels wider goes underneath as an outline. Both squares use half
            // their side as corner radius, which makes them round.
            UiBatcher::Add(
                Rectangle(at - glm::vec2(r + 1.5f), at + glm::vec2(r + 1.5f), {0, 0, 0, 0.8f}, r + 1.5f),
                pass);
            UiBatcher::Add(Rectangle(at - glm::vec2(r), at + glm::vec2(r), dot.color, r), pass);
        }
    }
    // The legend, bottom left: a swatch and a name per colour.
    Font* font = Font::Default();
    // The legend does not depend on a camera, so it appears even when there is no main one.
    if (!font || draw.keys().empty()) return;
    // Sized for the window: 24 px rows in a full-height portrait window of 1920 pixels.
    const float unit = std::max(static_cast<float>(Screen::height()) / 1920.0f, 0.5f);
    // The scale stops shrinking at 0.5, so in windows of 960 pixels or less the text stays at 9
    // pixels.
    const float px = 18.0f * unit, margin = 8.0f, rowHeight = 24.0f * unit, swatch = 16.0f * unit;
    float width = 0.0f;
    for (const DebugDraw::Key& key : draw.keys()) width = std::max(width, font->Measure(key.text, px).x);
    const float height = rowHeight * static_cast<float>(draw.keys().size());
    UiBatcher::Add(Rectangle({margin - 4.0f, margin - 4.0f},
                             {margin + swatch + 8.0f + width + 4.0f, margin + height + 4.0f}, {0, 0, 0, 0.6f},
                             6.0f),
                   pass);
    float top = margin + height;
    for (const DebugDraw::Key& key : draw.keys()) {
        const float middle = top - rowHeight * 0.5f;
        UiBatcher::Add(Rectangle({margin, middle - swatch * 0.5f}, {margin + swatch, middle + swatch * 0.5f},
                                 key.color, 3.0f),
                       pass);
        AddText(pass, *font, key.text, px,
                Rect{{margin + swatch + 8.0f, top - rowHeight},
                     {margin + swatch + 8.0f + width + 8.0f, top - 2.0f}},
                glm::vec4(1.0f));
        top -= rowHeight;
    }
}

void Renderer::SaveScreenshots()
{
    if (!ScreenCapture::hasRequests()) return;
    std::vector<std::string> requests = ScreenCapture::TakeRequests();
    std::vector<uint8_t> pixels;
    glm::ivec2 size(0);
    // Pixels are read once and serve all the requested paths. If none can be had, every path gets
    // its own warning and nothing is written.
    if (!backend_->drawsPixels() || !backend_->ReadPixels(pixels, size)) {
        for (const std::string& path : requests)
            Log::Warning(LogChannel::Render, "screenshot " + path +
                                                 " not saved: this run has no renderer that draws pixels"
                                                 " (headless)");
        return;
    }
    for (const std::string& path : requests) {
        // An empty string means the file was written; a failure is logged and the remaining paths
        // are still tried.
        std::string error = ScreenCapture::WritePng(path, pixels, size);
        if (error.empty())
            Log::Info(LogChannel::Render, "screenshot saved to " + path);
        else
            Log::Error(LogChannel::Render, error);
    }
}

} // namespace engine
