#include "crowd/unit_debug_view.h"

#include "crowd/soldier.h"
#include "enemies/enemy.h"
#include "enemies/enemy_detection.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/debug_draw.h"

#include <cmath>
#include <glm/glm.hpp>

namespace {

constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec4 kLookAhead{1.0f, 1.0f, 0.55f, 1.0f};
constexpr glm::vec4 kBackRay{1.0f, 1.0f, 0.55f, 0.45f};
constexpr glm::vec4 kTargetLine{1.0f, 0.3f, 0.2f, 0.35f};
constexpr glm::vec4 kDetection{1.0f, 0.55f, 0.1f, 0.8f};
constexpr float kDotAbove = 0.6f; // dots float over the unit's head so its model does not hide them

glm::vec4 StateColor(SoldierState state)
{
    switch (state) {
    case SoldierState::Idle:
        return {0.6f, 0.6f, 0.6f, 1.0f};
    case SoldierState::Running:
        return {0.2f, 0.9f, 0.3f, 1.0f};
    case SoldierState::Attacking:
        return {1.0f, 0.2f, 0.2f, 1.0f};
    case SoldierState::Dead:
        return {0.15f, 0.15f, 0.15f, 1.0f};
    case SoldierState::Complete:
        return {0.2f, 0.8f, 1.0f, 1.0f};
    case SoldierState::Stop:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    case SoldierState::Bonus:
        return {1.0f, 0.8f, 0.1f, 1.0f};
    case SoldierState::MoveBoss:
        return {0.9f, 0.3f, 1.0f, 1.0f};
    }
    return {1.0f, 0.0f, 1.0f, 1.0f};
}

glm::vec4 EnemyColor(EnemyState state)
{
    switch (state) {
    case EnemyState::Idle:
        return {0.55f, 0.35f, 0.15f, 1.0f};
    case EnemyState::Running:
        return {1.0f, 0.55f, 0.1f, 1.0f};
    case EnemyState::Attacking:
        return {0.75f, 0.0f, 0.0f, 1.0f};
    case EnemyState::Dead:
        return {0.15f, 0.15f, 0.15f, 1.0f};
    }
    return {1.0f, 0.0f, 1.0f, 1.0f};
}

void PaintSoldier(const Soldier& soldier, engine::DebugDraw& draw)
{
    const glm::vec3 position = soldier.transform().position();
    draw.AddDot(position + kUp * kDotAbove, StateColor(soldier.soldierState), 9.0f);
    if (const engine::Transform* target = soldier.currentTarget.get())
        draw.AddLine(position, target->position(), kTargetLine);
    else if (soldier.soldierState == SoldierState::Running && !soldier.isStop) {
        // The rays the walk casts: ahead along the steering angle, and back along -Z.
        const glm::vec3 origin = position - kUp * Soldier::kRayDrop;
        const glm::vec3 ahead =
            std::abs(std::cos(soldier.lookAngle)) * kForward + std::sin(soldier.lookAngle) * kRight;
        draw.AddLine(origin, origin + glm::normalize(ahead) * Soldier::kLookAheadMax, kLookAhead);
        draw.AddLine(origin, origin - kForward * Soldier::kBackRayLength, kBackRay);
    }
}

void PaintEnemy(const Enemy& enemy, const EnemyDetection* detection, engine::DebugDraw& draw)
{
    const glm::vec3 position = enemy.transform().position();
    draw.AddDot(position + kUp * kDotAbove * 2.0f, EnemyColor(enemy.state), 12.0f);
    if (detection && enemy.state != EnemyState::Dead)
        draw.AddCircle(position, detection->detectionRadius, kDetection, kUp, 48);
}

} // namespace

void UnitDebugView::Install()
{
    engine::DebugDraw::SetPainter(kPainterName, [](engine::DebugDraw& draw) {
        if (const engine::Scene* scene = engine::Scene::Current()) Paint(*scene, draw);
    });
}

void UnitDebugView::Paint(const engine::Scene& scene, engine::DebugDraw& draw)
{
    bool anySoldier = false, anyEnemy = false;
    for (const auto& go : scene.objects()) {
        if (!go->activeInHierarchy() || go->destroyPending()) continue;
        if (const Soldier* soldier = go->GetComponent<Soldier>()) {
            PaintSoldier(*soldier, draw);
            anySoldier = true;
        }
        if (const Enemy* enemy = go->GetComponent<Enemy>()) {
            PaintEnemy(*enemy, go->GetComponent<EnemyDetection>(), draw);
            anyEnemy = true;
        }
    }
    if (anySoldier) {
        for (SoldierState state : {SoldierState::Running, SoldierState::Attacking, SoldierState::MoveBoss,
                                   SoldierState::Complete, SoldierState::Bonus, SoldierState::Stop})
            draw.AddKey(StateColor(state), std::string("soldier ") + ToString(state));
        draw.AddKey(kLookAhead, "look-ahead and back rays");
    }
    if (anyEnemy) {
        for (EnemyState state : {EnemyState::Idle, EnemyState::Running, EnemyState::Attacking})
            draw.AddKey(EnemyColor(state), std::string("enemy ") + ToString(state));
        draw.AddKey(kDetection, "enemy detection radius");
    }
}
