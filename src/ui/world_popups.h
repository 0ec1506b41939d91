#pragma once
// Numbers that pop up where something happened on the course during play: a running "+N" at a
// multiplier as the crowd passes it, "−N" in red at a subtractor, a small "+1" where a recruit
// joins. Each pop stands over its world point (projected every frame, after the camera has moved),
// grows in, rises a little and fades. A gate's pop keeps counting while soldiers keep passing.
//
// Sits on a full-screen widget of the play screen; the pops are created as its children.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/events/event.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Text;
} // namespace engine

class AmountEffector;

class WorldPopups : public engine::ComponentOf<WorldPopups>
{
public:
    engine::Ref<engine::Camera> camera; // empty: the main camera

    static constexpr float kHoldSeconds = 0.6f; // after the last change, before fading
    static constexpr float kFadeSeconds = 0.4f;
    static constexpr float kGrowSeconds = 0.15f;
    static constexpr float kRisePixels = 60.0f; // reference units risen over a pop's life
    static constexpr float kGateFontSize = 90.0f;
    static constexpr float kRecruitFontSize = 54.0f;
    static constexpr glm::vec3 kGateLift{0.0f, 8.0f, 0.0f};    // well over the gate, clear of the crowd count
    static constexpr glm::vec3 kRecruitLift{0.0f, 1.8f, 0.0f}; // above the recruit's head
    static constexpr glm::vec4 kGainColor{0.55f, 1.0f, 0.42f, 1.0f};
    static constexpr glm::vec4 kLossColor{1.0f, 0.25f, 0.22f, 1.0f};

    void Awake() override;
    void LateUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    // Adds `change` soldiers to the running pop of `source` (a new pop when it has none showing).
    void Count(const engine::Object* source, glm::vec3 world, int change, float fontSize);
    // The pops showing: their text and colour, oldest first.
    std::vector<const engine::Text*> Shown() const;

private:
    struct Pop
    {
        engine::Handle source; // the gate or recruit it counts for
        glm::vec3 world{0.0f};
        int total = 0;
        float age = 0.0f;   // seconds since it appeared
        float since = 0.0f; // seconds since its number last changed
        float fontSize = 0.0f;
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Text> text;
    };

    void Place(Pop& pop);

    std::vector<Pop> pops_;
    engine::Subscription gateSubscription_, recruitSubscription_;
};
