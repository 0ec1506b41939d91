/*
 * Reads the live scene and flattens it into the x/z rectangles and limits that AutoplayPlanner
 * searches. CourseNow ties it together: it finds the level, the crowd and the sand, then the side
 * walls, then how far a dig can reach between them, and last the obstacles. Both the walls and the
 * obstacles come from a Walker that descends the level's hierarchy, and collider shapes pass
 * through SweptFootprint, which covers the places a moving part can take. The other queries report
 * enemies, bosses and how tightly the crowd is packed. Nothing is kept between calls, so every
 * answer describes the scene at that moment.
 */
#include "autoplay/autoplay_survey.h"

#include "crowd/amount_effector.h"
#include "crowd/arrow_shooter.h"
#include "crowd/contact_tags.h"
#include "crowd/crowd_layers.h"
#include "crowd/prop_mover.h"
#include "crowd/soldier.h"
#include "crowd/soldiers_parent.h"
#include "enemies/enemy.h"
#include "enemies/enemy_detection.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "flow/level.h"
#include "flow/level_manager.h"
#include "scenery/prop_rotator.h"
#include "terrain/raycaster.h"
#include "terrain/terrain_generator.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Obstacle = AutoplayPlanner::Obstacle;
using Footprint = AutoplaySurvey::Footprint;

constexpr float kRotationStepDegrees = 15.0f; // samples of a spinning part's turn
constexpr int kTravelSamples = 8;             // samples along a travelling part's trip
constexpr float kArrowHalfWidth = 0.3f;       // an arrow's path, each side of its line
constexpr float kLaneBehindFront = 1.0f;      // the lane's mouth opens this far behind the front soldier
constexpr float kLanePastSand = 1.5f;         // and it runs this far past the end of the sand
constexpr float kCourseWallLength = 20.0f;    // a solid this long along the course is its side wall
constexpr float kNoSandHalfWidth = 5.0f;      // the course's usual width, for a level without sand
constexpr float kReachStep = 0.25f;           // the dig reach is probed this far apart
constexpr float kReachMargin = 0.25f;         // and kept this far inside the last spot that answered

Footprint Point(glm::vec3 p, float half) { return {p.x - half, p.x + half, p.z - half, p.z + half}; }

// The collider's shape as the eight corners of a box in its object's local units.
std::optional<std::array<glm::vec3, 8>> LocalCorners(const engine::Collider& collider)
{
    // Spheres and capsules are boxed in, so their footprint errs on the large side. A mesh has no
    // such box here and yields nullopt, which SweptFootprint answers with the collider's world
    // bounds.
    const engine::ColliderShape shape = collider.Describe();
    glm::vec3 half{0.0f};
    switch (shape.kind) {
    case engine::ColliderShape::Kind::Box:
        half = shape.size * 0.5f;
        break;
    case engine::ColliderShape::Kind::Sphere:
        half = glm::vec3(shape.radius);
        break;
    case engine::ColliderShape::Kind::Capsule:
        half = glm::vec3(shape.radius);
        // The height includes the round caps, so it can't make the capsule shorter than its own
        // sphere: radius 0.5 and height 2 give 1 along the axis, but height 0.6 still gives 0.5.
        half[std::clamp(shape.direction, 0, 2)] = std::max(shape.radius, shape.height * 0.5f);
        break;
    case engine::ColliderShape::Kind::Mesh:
        return std::nullopt;
    }
    // The low three bits of i pick the sign on each axis: i = 5 (binary 101) is +x, -y, +z.
    std::array<glm::vec3, 8> corners{};
    for (int i = 0; i < 8; ++i)
        corners[static_cast<size_t>(i)] =
            shape.center +
            glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    return corners;
}

// The nearest spinning or travelling prop at or above `go`.
const PropRotator* RotatorOf(const engine::GameObject& go)
{
    // Climbs from the object towards the root, so the first match is the nearest and hides any
    // spinner above it. A zero rotation is passed over because SweptFootprint normalizes this
    // vector.
    for (const engine::Transform* t = &go.transform(); t; t = t->parent())
        for (const PropRotator* r : t->gameObject().GetComponents<PropRotator>())
            if (r->enabled() && glm::length(r->rotation) > 0.0f) return r;
    return nullptr;
}

const PropMover* MoverOf(const engine::GameObject& go)
{
    // The same climb as RotatorOf; a mover without speed or offset goes nowhere, so the search
    // continues above it.
    for (const engine::Transform* t = &go.transform(); t; t = t->parent())
        for (const PropMover* m : t->gameObject().GetComponents<PropMover>())
            if (m->enabled() && m->speed > 0.0f && glm::length(m->offset) > 0.0f) return m;
    return nullptr;
}

// Both ends are inclusive: a footprint that only touches zFrom or zTo still counts, which also
// lets in an enemy's zero-size footprint.
bool Overlaps(const Footprint& f, float zFrom, float zTo) { return f.zMax >= zFrom && f.zMin <= zTo; }

Obstacle ToObstacle(Obstacle::Kind kind, const Footprint& f, int amount = 0)
{
    Obstacle o;
    o.kind = kind;
    o.xMin = f.xMin;
    o.xMax = f.xMax;
    o.zMin = f.zMin;
    o.zMax = f.zMax;
    o.amount = amount;
    return o;
}

std::optional<Footprint> ArrowPath(const ArrowShooter& shooter, AutoplaySurvey::Band band)
{
    // A shooter without a muzzle fires from its own transform.
    const engine::Transform& from = shooter.muzzle ? *shooter.muzzle : shooter.transform();
    const glm::vec3 start = from.position();
    const glm::vec3 end = start + from.forward() * shooter.range;
    // An arrow flies level at the muzzle's height; one that passes over heads hurts nobody.
    if (start.y - kArrowHalfWidth > band.yMax || start.y + kArrowHalfWidth < band.yMin) return std::nullopt;
    // The path is the box round both end squares. From (0, 0) to (3, 4) it covers x -0.3 to 3.3
    // and z -0.3 to 4.3, so a slanting shot blocks its whole rectangle and not just its line.
    Footprint f = Point(start, kArrowHalfWidth);
    f.Add(Point(end, kArrowHalfWidth));
    return f;
}

struct Walker
{
    // Heights at which arrows and deadly triggers count; gates and solids are taken at any height.
    AutoplaySurvey::Band band;
    float zFrom = 0.0f, zTo = 0.0f;
    // Obstacles found so far, in the order of the walk; only those touching zFrom to zTo get in.
    std::vector<Obstacle> out;
    std::vector<Footprint> walls; // the course's side walls

    // An empty footprint means the shape never enters the height band, so it adds nothing.
    void Add(Obstacle::Kind kind, const std::optional<Footprint>& f, int amount = 0)
    {
        if (f && Overlaps(*f, zFrom, zTo)) out.push_back(ToObstacle(kind, *f, amount));
    }

    // The course's own side walls hold the crowd in; they are no obstacle in its way.
    void AddSolid(const std::optional<Footprint>& f)
    {
        if (!f) return;
        // Length along z alone decides: 19.9 is an obstacle, 20 is a side wall. Walls skip the
        // zFrom to zTo test, so CourseSides sees them wherever they stand.
        if (f->zMax - f->zMin < kCourseWallLength)
            Add(Obstacle::Kind::Solid, f);
        else
            walls.push_back(*f);
    }

    // Depth first through the hierarchy. One object can add several obstacles, for instance an
    // enemy that also shoots arrows.
    void Visit(const engine::GameObject& go)
    {
        // Returning here drops the whole subtree, not just this object.
        if (!go.activeInHierarchy()) return;
        // The crowd itself is no obstacle, and it may be hundreds of objects.
        if (go.GetComponent<SoldiersParent>()) return;
        const AmountEffector* gate = go.GetComponent<AmountEffector>();
        if (gate && gate->enabled()) {
            // The collider assigned to the gate wins; the object's own is only the fallback.
            const engine::Collider* collider =
                gate->collider ? gate->collider.get() : go.GetComponent<engine::Collider>();
            // A gate counts whoever walks through it, at any height.
            if (collider && collider->enabled())
                Add(gate->effect == AmountEffector::Effect::Multiplier ? Obstacle::Kind::Multiplier
                                                                       : Obstacle::Kind::Subtractor,
                    AutoplaySurvey::SweptFootprint(*collider, {-1e6f, 1e6f}), gate->amount);
        }
        // Only a soldier with isStop set is a recruit.
        if (const Soldier* s = go.GetComponent<Soldier>(); s && s->isStop)
            Add(Obstacle::Kind::Recruit, Point(go.transform().position(), 0.3f));
        // An enemy is a bare point, so the planner's "well inside the channel" test measures from
        // its centre.
        if (go.GetComponent<Enemy>()) Add(Obstacle::Kind::Enemy, Point(go.transform().position(), 0.0f));
        if (const ArrowShooter* shooter = go.GetComponent<ArrowShooter>(); shooter && shooter->enabled())
            Add(Obstacle::Kind::Deadly, ArrowPath(*shooter, band));
        // A gate's own colliders are already covered above and must not count again as traps or
        // rocks. The test is for the component, enabled or not; children are still visited.
        if (!gate) {
            for (const engine::Collider* c : go.GetComponents<engine::Collider>()) {
                if (!c->enabled()) continue;
                // Deadly things are triggers picked by tag, solids are non-triggers picked by
                // layer, so one collider can never be both.
                if (c->isTrigger && ContactTags::IsDeadly(go.tag))
                    Add(Obstacle::Kind::Deadly, AutoplaySurvey::SweptFootprint(*c, band));
                else if (!c->isTrigger && go.layer == CrowdLayers::kTerrain)
                    AddSolid(AutoplaySurvey::SweptFootprint(*c, {-1e6f, 1e6f}));
            }
        }
        for (const engine::Transform* child : go.transform().children()) Visit(child->gameObject());
    }
};

} // namespace

// Grows to the smallest rectangle holding both, including any gap between them.
void AutoplaySurvey::Footprint::Add(const Footprint& o)
{
    xMin = std::min(xMin, o.xMin);
    xMax = std::max(xMax, o.xMax);
    zMin = std::min(zMin, o.zMin);
    zMax = std::max(zMax, o.zMax);
}

// Null without a manager or while no Level sits under it, so callers must check.
Level* AutoplaySurvey::CurrentLevel()
{
    LevelManager* manager = LevelManager::Instance.get();
    return manager ? manager->gameObject().GetComponentInChildren<Level>() : nullptr;
}

// No SoldiersParent gives nullopt, while a parent with nobody left gives a Crowd of zero soldiers;
// CourseNow has to test for both.
std::optional<AutoplaySurvey::Crowd> AutoplaySurvey::CrowdNow()
{
    engine::Scene* scene = engine::Scene::Current();
    SoldiersParent* parent = scene ? scene->FindObjectOfType<SoldiersParent>() : nullptr;
    if (!parent) return std::nullopt;
    Crowd crowd;
    float sumX = 0.0f;
    for (const engine::Transform* child : parent->transform().children()) {
        // Objects waiting to be destroyed are still among the children and would inflate the count
        // and perhaps hold the front.
        if (child->gameObject().destroyPending()) continue;
        const glm::vec3 p = child->position();
        // The first soldier seeds the front, so a crowd standing entirely at negative z is still
        // measured correctly.
        if (crowd.soldiers == 0 || p.z > crowd.front.z) crowd.front = p;
        sumX += p.x;
        ++crowd.soldiers;
    }
    if (crowd.soldiers > 0) crowd.meanX = sumX / static_cast<float>(crowd.soldiers);
    return crowd;
}

std::optional<AutoplaySurvey::Sand> AutoplaySurvey::SandNow()
{
    LevelManager* manager = LevelManager::Instance.get();
    TerrainGenerator* terrain = manager ? manager->terrainGenerator.get() : nullptr;
    if (!terrain) return std::nullopt;
    // A grid spans gridSize - 1 steps: size 21 at scale 0.5 is 10 wide, so half is 5. The position
    // is taken as the grid's centre.
    const float half = static_cast<float>(std::max(terrain->gridSize - 1, 0)) * terrain->gridScale * 0.5f;
    std::optional<Sand> sand;
    for (const engine::Ref<MeshGrid>& grid : terrain->meshGrids) {
        if (!grid) continue;
        const glm::vec3 c = grid->transform().position();
        Sand s{c.x - half, c.x + half, c.z - half, c.z + half};
        if (!sand) {
            sand = s;
            continue;
        }
        // Several grids merge into one rectangle; nullopt is left for a terrain with no grid at
        // all.
        sand->xMin = std::min(sand->xMin, s.xMin);
        sand->xMax = std::max(sand->xMax, s.xMax);
        sand->zMin = std::min(sand->zMin, s.zMin);
        sand->zMax = std::max(sand->zMax, s.zMax);
    }
    return sand;
}

// Takes every unit in the groups that decide the level's end, whether or not it carries an Enemy
// component, unlike BossesNow.
std::vector<glm::vec3> AutoplaySurvey::EnemiesNow()
{
    std::vector<glm::vec3> enemies;
    Level* level = CurrentLevel();
    if (!level) return enemies;
    for (const engine::Ref<engine::Transform>& group : level->enemyParentsThatTriggerLevelComplete) {
        if (!group) continue;
        for (const engine::Transform* unit : group->children())
            if (!unit->gameObject().destroyPending()) enemies.push_back(unit->position());
    }
    return enemies;
}

std::vector<AutoplaySurvey::Boss> AutoplaySurvey::BossesNow()
{
    std::vector<Boss> bosses;
    Level* level = CurrentLevel();
    if (!level) return bosses;
    for (const engine::Ref<engine::Transform>& group : level->enemyParentsThatTriggerLevelComplete) {
        if (!group) continue;
        for (const engine::Transform* unit : group->children()) {
            const Enemy* enemy = unit->gameObject().GetComponent<Enemy>();
            if (!enemy || !enemy->isBoss || unit->gameObject().destroyPending()) continue;
            // kBossReach is the floor; a detection radius can only widen it.
            float reach = Enemy::kBossReach;
            if (const EnemyDetection* d = unit->gameObject().GetComponent<EnemyDetection>())
                reach = std::max(reach, d->detectionRadius);
            bosses.push_back({unit->position(), reach});
        }
    }
    return bosses;
}

float AutoplaySurvey::ShareNearFront(float depth)
{
    engine::Scene* scene = engine::Scene::Current();
    SoldiersParent* parent = scene ? scene->FindObjectOfType<SoldiersParent>() : nullptr;
    if (!parent) return 0.0f;
    // The depths are gathered first because the front must be known before anyone can be compared
    // with it. For z of 10, 9, 7 and 4 and a depth of 2, two of four lie at 8 or beyond, giving
    // 0.5.
    std::vector<float> zs;
    for (const engine::Transform* child : parent->transform().children())
        if (!child->gameObject().destroyPending()) zs.push_back(child->position().z);
    if (zs.empty()) return 0.0f;
    const float front = *std::max_element(zs.begin(), zs.end());
    const auto near = std::count_if(zs.begin(), zs.end(), [&](float z) { return z >= front - depth; });
    return static_cast<float>(near) / static_cast<float>(zs.size());
}

// Poses the box at each turn combined with each shift and unites the poses that enter the band.
// The result is nullopt if none does.
std::optional<Footprint> AutoplaySurvey::SweptFootprint(const engine::Collider& collider, Band band)
{
    const engine::GameObject& go = collider.gameObject();
    const auto corners = LocalCorners(collider);
    if (!corners) {
        // A mesh: its current box, without motion.
        const engine::Bounds b = collider.bounds();
        if (b.min().y > band.yMax || b.max().y < band.yMin) return std::nullopt;
        return Footprint{b.min().x, b.max().x, b.min().z, b.max().z};
    }
    const glm::mat4 world = go.transform().localToWorldMatrix();

    // Turns of the nearest spinning part, about its own axis through its own origin.
    std::vector<glm::mat4> turns;
    if (const PropRotator* rotator = RotatorOf(go)) {
        const glm::vec3 axis = glm::normalize(rotator->rotation);
        const glm::mat4 pivot = rotator->transform().localToWorldMatrix();
        const glm::vec3 origin = rotator->transform().position();
        // Gives 24 turns, 0 to 345 degrees; the small margin keeps rounding from adding 360, which
        // repeats 0.
        for (float a = 0.0f; a < 360.0f - 1e-3f; a += kRotationStepDegrees) {
            const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(a), axis);
            // In Self space the axis is the part's own, so the turn happens inside its local frame
            // and is carried back to the world. Otherwise the axis is a world one and only the
            // origin has to be moved to zero and back.
            if (rotator->space == engine::Space::Self)
                turns.push_back(pivot * turn * glm::inverse(pivot));
            else
                turns.push_back(glm::translate(glm::mat4(1.0f), origin) * turn *
                                glm::translate(glm::mat4(1.0f), -origin));
        }
    } else {
        // One identity turn, and below one zero shift, let the same loops handle parts that stand
        // still.
        turns.emplace_back(1.0f);
    }

    // Places along the nearest travelling part's trip, as world offsets from where it is now.
    std::vector<glm::vec3> shifts;
    if (const PropMover* mover = MoverOf(go)) {
        const engine::Transform* parent = mover->transform().parent();
        const glm::mat4 parentMatrix = parent ? parent->localToWorldMatrix() : glm::mat4(1.0f);
        const float now = PropMover::PathFraction(mover->phase);
        for (int i = 0; i <= kTravelSamples; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(kTravelSamples);
            // The collider's matrix already includes the trip so far, hence f - now: at fraction
            // 0.25 the shifts run from -0.25 to 0.75 of the offset. The w of 0 applies the
            // parent's rotation and scale but not its position.
            shifts.push_back(glm::vec3(parentMatrix * glm::vec4(mover->offset * (f - now), 0.0f)));
        }
    } else {
        shifts.emplace_back(0.0f);
    }

    std::optional<Footprint> swept;
    for (const glm::mat4& turn : turns) {
        const glm::mat4 posed = turn * world;
        std::array<glm::vec3, 8> at{};
        for (size_t i = 0; i < 8; ++i) at[i] = glm::vec3(posed * glm::vec4((*corners)[i], 1.0f));
        glm::vec3 lo = at[0], hi = at[0];
        for (const glm::vec3& p : at) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        for (const glm::vec3& shift : shifts) {
            // Height is tested for each pose, so a blade that swings overhead only blocks the
            // ground where it comes low.
            if (lo.y + shift.y > band.yMax || hi.y + shift.y < band.yMin) continue;
            Footprint f{lo.x + shift.x, hi.x + shift.x, lo.z + shift.z, hi.z + shift.z};
            if (swept)
                swept->Add(f);
            else
                swept = f;
        }
    }
    return swept;
}

int AutoplaySurvey::DigMask()
{
    LevelManager* manager = LevelManager::Instance.get();
    engine::Camera* camera = manager ? manager->_camera.get() : nullptr;
    const Raycaster* dig = camera ? camera->GetComponent<Raycaster>() : nullptr;
    // Probing with the dig raycaster's own mask makes DigReach hit the same layers; without a
    // raycaster the terrain mask stands in.
    return dig ? static_cast<int>(dig->raycasterMask) : CrowdLayers::kTerrainMask;
}

std::optional<glm::vec2> AutoplaySurvey::DigReach(float z, float xFrom, float xTo)
{
    const int mask = DigMask();
    auto answers = [&](float x) {
        return engine::Physics::Raycast(glm::vec3(x, 50.0f, z), glm::vec3(0.0f, -1.0f, 0.0f), 100.0f, mask);
    };
    // Walks outwards from the middle and stops at the first miss on each side, so ground beyond a
    // gap doesn't count. If the middle itself misses, there is no answer.
    const float middle = (xFrom + xTo) * 0.5f;
    if (!answers(middle)) return std::nullopt;
    float lo = middle, hi = middle;
    while (lo - kReachStep >= xFrom && answers(lo - kReachStep)) lo -= kReachStep;
    while (hi + kReachStep <= xTo && answers(hi + kReachStep)) hi += kReachStep;
    // Answers from -3 to 3 become -2.75 to 2.75. Clamping to the middle keeps the two ends from
    // crossing when only the middle answered.
    return glm::vec2(std::min(lo + kReachMargin, middle), std::max(hi - kReachMargin, middle));
}

glm::vec2 AutoplaySurvey::CourseSides(const engine::Transform& root, float xFrom, float xTo)
{
    // The band can stay at its default because walls are measured at any height, and the huge z
    // range only affects obstacles, which are not used here.
    Walker walker{{}, -1e9f, 1e9f, {}, {}};
    walker.Visit(root.gameObject());
    const float middle = (xFrom + xTo) * 0.5f;
    glm::vec2 sides{xFrom, xTo};
    for (const Footprint& w : walker.walls) {
        // The innermost wall on each side wins, and the result is never wider than xFrom to xTo. A
        // long solid that straddles the middle belongs to neither side and is ignored.
        if (w.xMax <= middle) sides.x = std::max(sides.x, w.xMax);
        if (w.xMin >= middle) sides.y = std::min(sides.y, w.xMin);
    }
    return sides;
}

std::vector<Obstacle> AutoplaySurvey::Obstacles(const engine::Transform& root, Band band, float zFrom,
                                                float zTo)
{
    Walker walker{band, zFrom, zTo, {}, {}};
    walker.Visit(root.gameObject());
    // A member of a local is not moved on return by itself; std::move spares copying the list.
    return std::move(walker.out);
}

std::optional<AutoplayPlanner::Course> AutoplaySurvey::CourseNow()
{
    Level* level = CurrentLevel();
    std::optional<Crowd> crowd = CrowdNow();
    if (!level || !crowd || crowd->soldiers == 0) return std::nullopt;
    // Without sand there is nothing to dig but the crowd's own doorstep.
    std::optional<Sand> sand = SandNow();
    // Zero length at the front soldier: the lane then runs from 1 behind to 1.5 ahead.
    if (!sand) sand = Sand{-kNoSandHalfWidth, kNoSandHalfWidth, crowd->front.z, crowd->front.z};
    AutoplayPlanner::Course course;
    const glm::vec2 sides = CourseSides(level->transform(), sand->xMin, sand->xMax);
    course.xMin = sides.x;
    course.xMax = sides.y;
    // Probed 5 ahead of the front and only between the walls just found. Without an answer the
    // planner's very wide default limits stay, so the course sides alone bound the lane.
    if (std::optional<glm::vec2> reach = DigReach(crowd->front.z + 5.0f, course.xMin, course.xMax)) {
        course.reachMin = reach->x;
        course.reachMax = reach->y;
    }
    course.zStart = crowd->front.z - kLaneBehindFront;
    // PlanLane returns an empty lane if zEnd is below zStart. With the front at 30 and sand ending
    // at 20, 21.5 is raised to 29, which leaves a single row.
    course.zEnd = std::max(sand->zMax + kLanePastSand, course.zStart);
    course.startX = crowd->meanX;
    // A soldier's body, from its feet to the top of its head.
    const Band band{crowd->front.y - 0.5f, crowd->front.y + 0.5f};
    // The extra 2 at each end keeps obstacles that lie just outside the lane but still affect its
    // first or last rows through the planner's clearances and enemy reach.
    course.obstacles = Obstacles(level->transform(), band, course.zStart - 2.0f, course.zEnd + 2.0f);
    return course;
}
