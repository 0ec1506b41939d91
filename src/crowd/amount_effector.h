#pragma once
// A gate on the course. A multiplier turns every soldier that passes into `amount` soldiers and never
// wears out; a subtractor takes the next `amount` soldiers that touch it and then disappears.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/events/event.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Collider;
class SpriteRenderer;
class TextMesh;
} // namespace engine

class AmountEffector : public engine::ComponentOf<AmountEffector>
{
public:
    enum class Effect : int32_t
    {
        Multiplier = 0,
        Subtractor = 1,
    };

    static constexpr float kVanishSeconds = 1.0f; // an exhausted subtractor is removed after this
    static constexpr float kFlashSeconds = 0.3f;  // the panel lights up for this long on each touch

    // Raised for every soldier a gate counts, with what the crowd gains by it: a multiplier's factor
    // less one, or −1 for a subtractor. The play screen shows it as a running "+N" / "−N".
    static inline engine::Event<AmountEffector&, int> onPassed;

    engine::Ref<engine::SpriteRenderer> multiplierRenderer; // the coloured panel
    engine::Ref<engine::TextMesh> multiplierText;           // the label, "x2" or "-10"
    engine::Ref<engine::Collider> collider;                 // the gate's trigger
    Effect effect = Effect::Multiplier;
    int amount = 2; // factor, or the soldiers a subtractor still takes
    glm::vec4 color{1.0f};

    void Start() override;
    void Update() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    // Counts one touching soldier; returns the amount (for a subtractor, what is left after this one).
    int EffectorTouchedCallback(bool& isMultiplier);
    std::string Label() const;

private:
    void SwitchOff();

    float flash_ = 0.0f; // seconds of the panel's flash left
};
