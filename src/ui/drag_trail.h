#pragma once
// The line the hint's hand draws: while the animated hand presses, a dot is dropped every `spacing`
// units along the path its fingertip takes, and each dot fades and shrinks over `lifetime` seconds,
// so the sweep leaves a short dotted stroke behind the finger that reads as "drag like this".
//
// Sits on a widget that is a sibling drawn before the hand (so the dots lie under it); the dots are
// its children, a fixed pool reused oldest first. Dots are placed in this widget's own space, so they
// stay on the sand when the play screen's hint moves with the camera.
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {
class Image;
class Transform;
} // namespace engine

class DragTrail : public engine::ComponentOf<DragTrail>
{
public:
    engine::Ref<engine::Transform> hand;
    glm::vec2 fingertip{0.0f};                    // point of the hand, in its local units, that touches
    std::vector<engine::Ref<engine::Image>> dots; // the pool
    float spacing = 26.0f;                        // local units between dots
    float lifetime = 0.8f;                        // seconds a dot takes to fade away
    float pressedBelow = 0.95f;                   // hand scale under which the finger is down
    float alpha = 0.9f;                           // of a fresh dot

    void LateUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    int shownDots() const;

private:
    void Drop(glm::vec2 at);
    void HideAll();

    std::vector<float> ages_;       // per dot, seconds since it was dropped; negative: not in use
    size_t next_ = 0;               // the oldest dot, reused next
    std::optional<glm::vec2> last_; // where the last dot went, while the finger stays down
};
