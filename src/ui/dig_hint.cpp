/*
 * Shows a hand ahead of the crowd once it has stood still for idleSeconds with no press during
 * play. Each LateUpdate compares the crowd's mean position with the last one, adds to or clears
 * idle_, and places the widget through the camera. Leaving play, losing the crowd or pressing
 * resets the wait and hides the hand.
 */
#include "ui/dig_hint.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "ui/ui_manager.h"

void DigHint::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(hand);
    visitor(camera);
    visitor(soldiersParent_);
}

bool DigHint::shown() const { return hand && hand->activeSelf(); }

void DigHint::LateUpdate()
{
    // Looked up again each frame until the object is found, then kept in the reference.
    if (!soldiersParent_)
        if (engine::GameObject* crowd = engine::FindGameObject("Soldiers Parent"))
            soldiersParent_ = &crowd->transform();
    const engine::Transform* crowd = soldiersParent_.get();
    const bool playing = Brackwater::UIManager::IsGame() && crowd && crowd->childCount() > 0;
    // A finger on the sand is a dig (the interface takes no touch on the play screen).
    if (!playing || engine::Input::GetMouseButton(0)) {
        idle_ = 0.0f;
        // With no earlier position, the next idle frame cannot count as still, so the wait starts
        // one frame later.
        lastMiddle_.reset();
        SetShown(false);
        return;
    }
    glm::vec3 middle{0.0f}, front = crowd->GetChild(0)->position();
    for (const engine::Transform* soldier : crowd->children()) {
        const glm::vec3 p = soldier->position();
        middle += p;
        if (p.z > front.z) front = p;
    }
    middle /= static_cast<float>(crowd->childCount());
    const float dt = engine::Time::deltaTime();
    // stillSpeed is per second, so it is scaled by dt: a limit of 0.5 at dt 0.02 allows 0.01 units
    // of movement.
    const bool still = lastMiddle_ && dt > 0.0f && glm::length(middle - *lastMiddle_) <= stillSpeed * dt;
    lastMiddle_ = middle;
    // With time stopped, idle_ is held, neither growing nor cleared.
    if (dt > 0.0f) idle_ = still ? idle_ + dt : 0.0f;

    const engine::Camera* view = camera ? camera.get() : engine::Camera::main();
    bool show = idle_ >= idleSeconds && view;
    if (show) {
        glm::vec3 pixel = view->WorldToScreenPoint(glm::vec3(middle.x, front.y, front.z) + ahead);
        show = pixel.z > view->nearClipPlane;
        // Widget world positions are window pixels; the depth of the canvas stays as it is.
        if (show) transform().SetPosition({pixel.x, pixel.y, transform().position().z});
    }
    SetShown(show);
}

void DigHint::SetShown(bool shown)
{
    if (engine::GameObject* object = hand.get())
        if (object->activeSelf() != shown) object->SetActive(shown);
}
