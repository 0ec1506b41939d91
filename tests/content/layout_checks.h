#pragma once
// Checks a built level layout the way a player meets it, shared by the tests of the shipped and the
// generated levels: the lane a finger can dig past every trap row and taking gate, and where the top
// of the stairs sits in the stairs view.
#include "camera/camera_controller.h"
#include "content/main_scene.h"
#include "content/prefabs_crowd.h"
#include "crowd/amount_effector.h"
#include "crowd/arrow_shooter.h"
#include "crowd/contact_tags.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/test_support.h"
#include "flow/level.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace layoutchecks {

// The narrowest lane a finger can dig with room for the crowd.
constexpr float kLaneWidth = 3.0f;
// Long enough for every mover of the traps to make a whole trip or turn and for every arrow shooter
// to loose at least two arrows.
constexpr int kSurveyFrames = 240;

inline engine::GameObject* Child(engine::GameObject& parent, const std::string& name)
{
    engine::Transform* t = parent.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

inline void VisitTree(engine::GameObject& root, const std::function<void(engine::GameObject&)>& visit)
{
    visit(root);
    for (engine::Transform* child : root.transform().children()) VisitTree(child->gameObject(), visit);
}

// Where the crowd's feet are: the carved floor it walks on.
// Adds the tag of every deadly thing a layout places to `placed`.
inline void CollectTrapKinds(engine::GameObject& root, std::set<std::string>& placed)
{
    VisitTree(root, [&](engine::GameObject& go) {
        if (auto* c = go.GetComponent<engine::Collider>(); c && c->isTrigger && ContactTags::IsDeadly(go.tag))
            placed.insert(go.tag);
        // Arrows exist only in flight; their shooter stands in the layout.
        if (auto* shooter = go.GetComponent<ArrowShooter>(); shooter && shooter->arrowTemplate)
            placed.insert(shooter->arrowTemplate->tag);
    });
}

inline float Floor(engine::GameObject& root)
{
    engine::GameObject* crowd = Child(root, "Soldiers Parent");
    const float y = crowd ? crowd->transform().position().y : -0.5f;
    return y - PrefabsCrowd::kUnitHeight * 0.5f;
}

struct Span
{
    float from = 0.0f, to = 0.0f;
};

// The widest stretch of [from, to] that none of `blocked` covers.
inline Span WidestGap(float from, float to, std::vector<Span> blocked)
{
    std::sort(blocked.begin(), blocked.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    Span best{from, from};
    float cursor = from;
    for (const Span& s : blocked) {
        if (s.from > cursor && s.from - cursor > best.to - best.from) best = {cursor, std::min(s.from, to)};
        cursor = std::max(cursor, s.to);
        if (cursor >= to) break;
    }
    if (to - cursor > best.to - best.from) best = {cursor, to};
    return best;
}

struct LaneReport
{
    int closedRows = 0;      // rows (a quarter unit each) without a lane
    std::string firstClosed; // what the first of them looks like
};

// Plays the layout's props for a few seconds, without crowd or enemies, and records everything
// deadly that comes down to a soldier's height, and the taking gates. Along the whole sand no such
// row may leave less than a lane's width free between the course's sides.
inline LaneReport SurveyLane(const Level& layout)
{
    enginetest::SceneFixture f;
    engine::Physics::ResetSettings();
    engine::PhysicsWorld world(f.scene);
    engine::GameObject& clone = f.scene.Instantiate(layout.gameObject());
    Level& level = *clone.GetComponent<Level>();
    const float floor = Floor(clone);
    if (engine::GameObject* crowd = Child(clone, "Soldiers Parent")) crowd->SetActive(false);
    for (const auto& group : level.enemyParentsThatTriggerLevelComplete) group->gameObject().SetActive(false);

    struct Rect
    {
        float xMin, xMax, zMin, zMax;
    };
    std::vector<Rect> blocked;
    VisitTree(clone, [&](engine::GameObject& go) {
        auto* gate = go.GetComponent<AmountEffector>();
        if (gate && gate->effect == AmountEffector::Effect::Subtractor && gate->collider) {
            const engine::Bounds b = gate->collider->bounds();
            blocked.push_back({b.min().x, b.max().x, b.min().z, b.max().z});
        }
    });
    for (int frame = 0; frame < kSurveyFrames; ++frame) {
        f.Frames(1);
        for (engine::Collider* c : f.scene.FindObjectsOfType<engine::Collider>()) {
            if (!c->enabled() || !c->isTrigger || !ContactTags::IsDeadly(c->gameObject().tag)) continue;
            const engine::Bounds b = c->bounds();
            if (b.min().y > floor + PrefabsCrowd::kUnitHeight || b.max().y < floor) continue;
            blocked.push_back({b.min().x, b.max().x, b.min().z, b.max().z});
        }
    }

    // The course: the sand, between the ground's side walls.
    const TerrainSettings& sand = level.levelData->terrainSettings;
    const float grid = static_cast<float>(sand.gridSize - 1) * sand.gridScale;
    float half = grid * static_cast<float>(sand.xSubdivisions) * 0.5f;
    for (engine::Transform* child : clone.transform().children())
        if (child->gameObject().name.rfind("Ground", 0) == 0)
            if (auto* box = child->gameObject().GetComponent<engine::BoxCollider>())
                half = std::min(half, box->bounds().extents.x);
    const float zFrom = -grid * 0.5f, zTo = grid * (static_cast<float>(sand.ySubdivisions) - 0.5f);

    LaneReport report;
    for (float z = zFrom; z <= zTo; z += 0.25f) {
        std::vector<Span> across;
        for (const Rect& r : blocked)
            if (r.zMin <= z && z <= r.zMax) across.push_back({r.xMin, r.xMax});
        const Span gap = WidestGap(-half, half, across);
        if (gap.to - gap.from < kLaneWidth && report.closedRows++ == 0)
            report.firstClosed = "at z " + std::to_string(z) + " the widest free lane is " +
                                 std::to_string(gap.to - gap.from) + " units (x " + std::to_string(gap.from) +
                                 " .. " + std::to_string(gap.to) + ")";
    }
    f.scene.Clear();
    return report;
}

// How far the top platform of the stairs is from the middle of the stairs view, in radians: the
// camera keeps its pitch on the stairs view, and the finishing crowd should be seen there. None when
// the layout has no stairs with a top.
inline std::optional<float> StairsTopOffView(engine::GameObject& root)
{
    engine::GameObject* stairs = Child(root, "Stairs");
    engine::GameObject* top = stairs ? Child(*stairs, "Top") : nullptr;
    auto* box = top ? top->GetComponent<engine::BoxCollider>() : nullptr;
    if (!box) return std::nullopt;
    const engine::Bounds platform = box->bounds();
    const glm::vec3 toTop =
        glm::vec3(platform.center.x, platform.min().y, platform.center.z) - CameraController::kStairView;
    return std::atan2(-toTop.y, toTop.z) - glm::radians(MainScene::kCameraEuler.x);
}

// The largest distance from the middle of the view the stairs top may be: half of half the view.
inline float StairsViewTolerance() { return glm::radians(MainScene::kCameraFieldOfView) * 0.25f; }

} // namespace layoutchecks
