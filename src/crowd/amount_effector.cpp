#include "crowd/amount_effector.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"

#include <algorithm>

void AmountEffector::Start()
{
    // A gate whose layout names no trigger uses the one on its own object.
    if (!collider) collider = GetComponent<engine::Collider>();
    if (multiplierRenderer) multiplierRenderer->color = color;
    if (multiplierText) multiplierText->text = Label();
}

void AmountEffector::Update()
{
    if (flash_ <= 0.0f) return;
    flash_ = std::max(0.0f, flash_ - engine::Time::deltaTime());
    // From near white back to the gate's own colour.
    if (multiplierRenderer)
        multiplierRenderer->color = glm::mix(color, glm::vec4(1.0f), 0.75f * flash_ / kFlashSeconds);
}

void AmountEffector::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(multiplierRenderer);
    visitor(multiplierText);
    visitor(collider);
}

std::string AmountEffector::Label() const
{
    return (effect == Effect::Multiplier ? "x" : "-") + std::to_string(amount);
}

int AmountEffector::EffectorTouchedCallback(bool& isMultiplier)
{
    if (effect == Effect::Subtractor) {
        amount -= 1;
        if (multiplierText) multiplierText->text = Label();
        // Off at once, so the next contact of this same step already finds the gate gone.
        if (amount <= 0) SwitchOff();
    }
    isMultiplier = effect == Effect::Multiplier;
    flash_ = kFlashSeconds;
    onPassed.Invoke(*this, isMultiplier ? amount - 1 : -1);
    return amount;
}

void AmountEffector::SwitchOff()
{
    if (collider) collider->SetEnabled(false);
    if (multiplierRenderer) multiplierRenderer->SetEnabled(false);
    if (multiplierText) multiplierText->SetEnabled(false);
    engine::Destroy(&gameObject(), kVanishSeconds);
}
