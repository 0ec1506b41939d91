#include "ui/world_anchored_bar.h"

#include "enemies/enemy.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "flow/level.h"
#include "flow/level_manager.h"
#include "ui/ui_manager.h"

#include <algorithm>
#include <cmath>

namespace {

// The layout the level manager spawned last: its newest child with a Level (the previous one is
// detached before a new one is cloned).
Level* SpawnedLevel(const LevelManager& manager)
{
    const engine::Transform& t = manager.transform();
    for (int i = t.childCount(); i-- > 0;)
        if (Level* level = t.GetChild(i)->gameObject().GetComponent<Level>()) return level;
    return nullptr;
}

} // namespace

void WorldAnchoredBar::Awake()
{
    // The boss appears with its level; taking it over here, before the boss's first frame, lets the
    // boss's own setup give the bar its range.
    levelSpawned_ = LevelManager::onLevelInstantiated.Subscribe([this] { OnLevelInstantiated(); });
    SetShown(false);
}

void WorldAnchoredBar::VisitRefs(engine::RefVisitor& visitor)
{
    visitor(bar);
    visitor(slider);
    visitor(camera);
    visitor(boss);
    for (auto& widget : keepBelow) visitor(widget);
}

void WorldAnchoredBar::OnLevelInstantiated()
{
    LevelManager* manager = LevelManager::Instance.get();
    Level* level = manager ? SpawnedLevel(*manager) : nullptr;
    engine::Transform* bossTransform = level ? level->CheckBoss() : nullptr;
    Follow(bossTransform ? bossTransform->gameObject().GetComponent<Enemy>() : nullptr);
}

void WorldAnchoredBar::Follow(Enemy* enemy)
{
    boss = enemy;
    if (enemy && slider) enemy->progressBar = slider;
    SetShown(false); // until the next placement finds it in view
}

bool WorldAnchoredBar::AnchorPoint(glm::vec3& pixel) const
{
    const Enemy* enemy = boss.get();
    if (!enemy || enemy->state == EnemyState::Dead) return false;
    const engine::Camera* view = camera ? camera.get() : engine::Camera::main();
    if (!view) return false;
    pixel = view->WorldToScreenPoint(enemy->transform().position() + headOffset);
    // A point behind the camera projects mirrored onto the screen.
    return pixel.z > view->nearClipPlane;
}

void WorldAnchoredBar::LateUpdate()
{
    glm::vec3 pixel{0.0f};
    const bool shown = Brackwater::UIManager::IsGame() && AnchorPoint(pixel);
    // Every wound the slider shows starts a shake.
    const float value = slider ? slider->value() : 0.0f;
    if (lastValue_ >= 0.0f && value < lastValue_) shake_ = kShakeSeconds;
    lastValue_ = value;
    if (shown) {
        HoldUnder(pixel);
        if (shake_ > 0.0f) {
            shake_ = std::max(0.0f, shake_ - engine::Time::deltaTime());
            const float scale = transform().lossyScale().x;
            const float phase = (kShakeSeconds - shake_) * kShakeHertz * 6.2831853f;
            pixel.x += kShakePixels * scale * (shake_ / kShakeSeconds) * std::sin(phase);
        }
        // Widget world positions are window pixels; the depth of the canvas stays as it is.
        transform().SetPosition({pixel.x, pixel.y, transform().position().z});
    }
    SetShown(shown);
}

void WorldAnchoredBar::HoldUnder(glm::vec3& pixel) const
{
    const engine::GameObject* object = bar.get();
    const auto* barRect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!barRect) return;
    // The bar's reach above this anchor, in pixels, as it stands now.
    const engine::Rect r = barRect->worldRect();
    const float above = r.max.y - transform().position().y;
    const float gap = kGapPixels * transform().lossyScale().y;
    for (const auto& widget : keepBelow)
        if (const engine::RectTransform* w = widget.get())
            pixel.y = std::min(pixel.y, w->worldRect().min.y - gap - above);
}

void WorldAnchoredBar::SetShown(bool shown)
{
    if (engine::GameObject* object = bar.get())
        if (object->activeSelf() != shown) object->SetActive(shown);
}
