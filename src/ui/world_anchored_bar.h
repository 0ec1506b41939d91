#pragma once
// The boss's health bar on the play screen. Interface canvases are screen space, so the bar follows
// the boss by projection: every frame, after the camera has moved, it is placed where a point just
// above the boss's head lands on the screen. It shows only during play, while a living boss stands in
// front of the camera.
//
// A hit shakes the bar for a moment. The bar never rises over the widgets in `keepBelow` (the coin
// counter and the progress bar): a boss high on the screen has its bar held just under them.
//
// The bar does not read the boss's health itself: when a level spawns it is handed to the boss's
// Enemy (progressBar), whose own setup sets its range and whose per-frame update sets its value.
//
// Sits on a widget of the play screen; `bar` is a child of it (this object stays active so it keeps
// following while the bar is hidden).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/events/event.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Slider;
} // namespace engine

class Enemy;

class WorldAnchoredBar : public engine::ComponentOf<WorldAnchoredBar>
{
public:
    engine::Ref<engine::GameObject> bar; // shown and hidden; a child of this object
    engine::Ref<engine::Slider> slider;  // the health bar handed to the boss
    engine::Ref<engine::Camera> camera;  // empty: the main camera
    engine::Ref<Enemy> boss;             // set when a level with a boss spawns
    // From the boss's origin to the point the bar stands on, world units: a little above the head
    // of a boss model, whose top is about 2.9 above the origin.
    glm::vec3 headOffset{0.0f, 3.2f, 0.0f};
    std::vector<engine::Ref<engine::RectTransform>> keepBelow;
    static constexpr float kGapPixels = 8.0f; // reference units left between the bar and them
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakePixels = 14.0f; // reference units, at the start of a shake
    static constexpr float kShakeHertz = 22.0f;

    void Awake() override;
    void LateUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    // Hands the slider to `enemy` and follows it; null forgets the current boss (the bar hides).
    void Follow(Enemy* enemy);
    // Where the bar stands this frame in window pixels (origin bottom left), with the depth along
    // the view in z; false when there is nothing to show it over.
    bool AnchorPoint(glm::vec3& pixel) const;

private:
    void OnLevelInstantiated();
    void SetShown(bool shown);
    // Lowers `pixel` so the bar's top stays under every widget of keepBelow.
    void HoldUnder(glm::vec3& pixel) const;

    float lastValue_ = -1.0f; // the slider's value last frame
    float shake_ = 0.0f;      // seconds of shaking left

    engine::Subscription levelSpawned_;
};
