/*
 * Turns the window size into a scale factor and places the canvas by it. ScaleFor holds the
 * arithmetic; scaleFactor feeds it the current window, and size and Place build on that result, so
 * they agree for one window size.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/screen.h"

#include <algorithm>

namespace engine {

// A 1920×1080 window with a 1080×1920 reference gives sx = 1.78 and sy = 0.5625. Expand takes
// 0.5625, and size() is then about 3413×1920 units. A reference axis of zero or less counts as
// scale 1.
float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, CanvasScaleMode mode)
{
    float sx = reference.x > 0.0f ? screen.x / reference.x : 1.0f;
    float sy = reference.y > 0.0f ? screen.y / reference.y : 1.0f;
    float s = 1.0f;
    switch (mode) {
    case CanvasScaleMode::Expand:
        s = std::min(sx, sy);
        break;
    case CanvasScaleMode::MatchWidth:
        s = sx;
        break;
    case CanvasScaleMode::MatchHeight:
        s = sy;
        break;
    case CanvasScaleMode::ConstantPixelSize:
        s = 1.0f;
        break;
    }
    // A zero-sized window must not turn every widget into a division by zero.
    return s > 1e-6f ? s : 1e-6f;
}

float Canvas::scaleFactor() const
{
    return ScaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                    referenceResolution, scaleMode);
}

glm::vec2 Canvas::size() const
{
    return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) /
           scaleFactor();
}

bool Canvas::isRootCanvas() const { return transform().parent() == nullptr; }

// Sets local values, which equal world values only on a root canvas.
void Canvas::Place()
{
    float s = scaleFactor();
    Transform& t = transform();
    glm::vec3 centre(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f,
                     0.0f);
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(s));
    t.SetLocalPosition(centre);
}

} // namespace engine
