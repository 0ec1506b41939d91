#pragma once
// The interface's part of the frame. At frame start (after input) it routes pointer 0 to the topmost
// widget that takes it: canvases from the highest sortOrder down, each tree in reverse draw order.
// A widget takes a touch when it is an enabled raycast target on an active object, inside the
// pointer, and every canvas group above it blocks raycasts; alpha plays no part. The touch then goes
// to the first enabled button or slider on that object or above it; if that one is not interactable
// (own flag or a group above), the touch is still taken and does nothing. A press and a release over
// the same clickable button is a click. At render it fills DrawList2D::Frame() in draw order,
// skipping what is fully transparent.
//
// It works headless: routing needs no renderer. The scripted input's button locator is installed
// while a UiSystem exists.
#include "engine/core/scene_system.h"
#include "engine/ui/ui_layout.h"

#include <glm/glm.hpp>

namespace engine {

class UiSystem : public SceneSystem
{
public:
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The system the app installed; null when none (tests of game code without an interface).
    static UiSystem* Current() { return current_; }

    void OnFrameStart(Scene& scene) override;
    void OnRender(Scene& scene) override;
    void OnSceneCleared(Scene& scene) override;

    // Off: no draw list (nothing would show it); routing goes on.
    void SetDrawEnabled(bool enabled) { drawEnabled_ = enabled; }
    bool drawEnabled() const { return drawEnabled_; }

    // Where pointer 0 was when this frame's input was routed:
    // over a widget that takes touches (so they do not reach the game),
    bool IsPointerOverUi() const { return overUi_; }
    // over a button or slider that would take a click or a drag now,
    bool PointerOverInteractable() const { return overInteractable_; }
    // and whether the press now held went down on a widget (a drag that began on a button is not a
    // stroke in the sand, wherever it goes).
    bool PressBeganOverUi() const { return pressBeganOverUi_; }
    // The button or slider the held pointer went down on, if any.
    Selectable* pressed() const { return pressTarget_.get(); }

    // Routing and drawing, as the frame hooks run them.
    void Route(Scene& scene);
    void Draw(Scene& scene, DrawList2D& list);

private:
    void ApplyStateTints();

    static inline UiSystem* current_ = nullptr;
    UiLayout layout_;
    Ref<Selectable> pressTarget_;
    glm::vec2 lastPosition_{0.0f};
    bool pointerInside_ = false; // the held pointer is over the widget it pressed
    bool overUi_ = false;
    bool overInteractable_ = false;
    bool pressBeganOverUi_ = false;
    bool drawEnabled_ = true;
};

} // namespace engine
