/*
 * Reveals a tower section by section and completes the level. Start colours the sections and hides
 * them; each IncreaseTower during play shows the next one and restarts the timer. Completion comes
 * when the last section is shown, or from Update when the timer reaches kCompleteAfter without
 * another increase.
 */
#include "crowd/tower.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "ui/ui_manager.h"

#include <cmath>
#include <memory>

using Brackwater::UIManager;

void Tower::Start()
{
    const int count = sectionCount();
    for (int i = 0; i < count; ++i) {
        engine::GameObject& section = cylindersParent->GetChild(i)->gameObject();
        // Spreads the hues evenly round the colour wheel: with 10 sections, index 3 gets hue 0.3.
        // Dividing by the count keeps the last section, at 0.9, from repeating the first one's
        // hue.
        glm::vec4 colour = HsvToRgb(static_cast<float>(i) / static_cast<float>(count), kSaturation, kValue);
        // Each section gets a material of its own; the shared one keeps its colour.
        for (engine::MeshRenderer* renderer : section.GetComponentsInChildren<engine::MeshRenderer>(true)) {
            auto material = renderer->material ? std::make_shared<engine::Material>(*renderer->material)
                                               : std::make_shared<engine::Material>();
            material->color = colour;
            renderer->material = material;
        }
        section.SetActive(false);
    }
}

void Tower::Update()
{
    if (!timerEnabled) return;
    // The limit is tested before time is added, so completion comes on the update after the timer
    // reaches it.
    if (timer >= kCompleteAfter)
        CompleteLevel();
    else
        timer += engine::Time::deltaTime();
}

void Tower::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(cylindersParent);
    visitor(confettiParticles);
}

int Tower::sectionCount() const { return cylindersParent ? cylindersParent->childCount() : 0; }

void Tower::IncreaseTower()
{
    if (!UIManager::IsGame()) return;
    if (towerBonusEvent) towerBonusEvent->RaiseEvent();
    timer = 0.0f;
    timerEnabled = true;
    if (currentCylinderIndex < sectionCount())
        cylindersParent->GetChild(currentCylinderIndex)->gameObject().SetActive(true);
    currentCylinderIndex += 1;
    // With 5 sections the fifth call raises the index to 5 and completes at once, without waiting
    // for the timer.
    if (currentCylinderIndex >= sectionCount()) CompleteLevel();
}

void Tower::CompleteLevel()
{
    // Cleared first, so Update does not complete the level again for the same run of the timer.
    timerEnabled = false;
    UIManager::setLevelCompleteDelegate.Invoke(3);
    if (confettiParticles) confettiParticles->Play();
}

glm::vec4 Tower::HsvToRgb(float hue, float saturation, float value)
{
    // Wraps the hue into one turn and scales it to six sectors. Hue 0.4 gives h = 2.4, so sector 2
    // with f = 0.4; at full saturation and value the result is (0, 1, 0.4).
    float h = (hue - std::floor(hue)) * 6.0f;
    // The remainder matters when rounding brings h to exactly 6, as for a tiny negative hue; that
    // becomes sector 0.
    int sector = static_cast<int>(h) % 6;
    float f = h - std::floor(h);
    float p = value * (1.0f - saturation);
    float q = value * (1.0f - saturation * f);
    float t = value * (1.0f - saturation * (1.0f - f));
    switch (sector) {
    case 0:
        return {value, t, p, 1.0f};
    case 1:
        return {q, value, p, 1.0f};
    case 2:
        return {p, value, t, 1.0f};
    case 3:
        return {p, q, value, 1.0f};
    case 4:
        return {t, p, value, 1.0f};
    default:
        return {value, p, q, 1.0f};
    }
}
