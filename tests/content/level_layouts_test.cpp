// The shipped level layouts as a set: they all load in play order, each has a fight and a finish the
// crowd can reach, its stairs lift a soldier onto the next tread and sit under the stairs view, every
// trap kind is placed somewhere, bosses stand on every third level, one level ends at a tower, and no
// row of traps or taking gates closes the course to a dug lane.
#include "camera/camera_controller.h"
#include "content/character_library.h"
#include "content/layout_checks.h"
#include "content/level_loader.h"
#include "content/main_scene.h"
#include "content/prefabs.h"
#include "content/prefabs_crowd.h"
#include "crowd/amount_effector.h"
#include "crowd/contact_tags.h"
#include "crowd/stair_steps.h"
#include "crowd/tower.h"
#include "enemies/castle.h"
#include "enemies/enemy.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/services/asset_path.h"
#include "engine/test_support.h"
#include "flow/level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kTolerance = 1e-3f;

using layoutchecks::Child;
using layoutchecks::CollectTrapKinds;

int LevelFilesInFolder(const std::string& folder)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json") ++count;
    return count;
}

// The world z range a box collider covers.
glm::vec2 ZRange(const engine::BoxCollider& box)
{
    const engine::Bounds b = box.bounds();
    return {b.min().z, b.max().z};
}

// The shipped folder, loaded once for the suite as the game loads it.
class LevelLayouts : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        engine::Log::SetQuiet(true);
        engine::Log::ResetCounts();
        templates_ = new engine::Scene(engine::Scene::Kind::Templates);
        loaded_ = new LevelFolderResult(LevelLoader::LoadFolder(Folder(), Prefabs::Shared(), *templates_,
                                                                CharacterLibrary::Shared().enemyCount()));
        errorsWhileLoading_ = engine::Log::ErrorCount();
    }
    static void TearDownTestSuite()
    {
        delete loaded_;
        delete templates_;
        loaded_ = nullptr;
        templates_ = nullptr;
    }

    static std::string Folder() { return engine::AssetPath("levels"); }
    static std::vector<Level*> Layouts()
    {
        std::vector<Level*> layouts;
        for (const engine::Ref<Level>& layout : loaded_->layouts) layouts.push_back(layout.get());
        return layouts;
    }

    static engine::GameObject& Crowd(Level& level)
    {
        engine::GameObject* crowd = Child(level.gameObject(), "Soldiers Parent");
        EXPECT_NE(crowd, nullptr) << level.gameObject().name;
        return crowd ? *crowd : level.gameObject();
    }
    // Where the crowd's feet are: the carved floor it walks on.
    static float Floor(Level& level)
    {
        return Crowd(level).transform().position().y - PrefabsCrowd::kUnitHeight * 0.5f;
    }

    static inline engine::Scene* templates_ = nullptr;
    static inline LevelFolderResult* loaded_ = nullptr;
    static inline int errorsWhileLoading_ = 0;
};

} // namespace

TEST_F(LevelLayouts, AllLoadWithoutProblemInPlayOrder)
{
    for (const std::string& problem : loaded_->problems) ADD_FAILURE() << problem;
    EXPECT_EQ(errorsWhileLoading_, 0);
    ASSERT_EQ(static_cast<int>(Layouts().size()), LevelFilesInFolder(Folder()))
        << "a shipped file was refused";
    EXPECT_GE(Layouts().size(), 12u);
    for (size_t i = 1; i < Layouts().size(); ++i)
        EXPECT_LT(Layouts()[i - 1]->gameObject().name, Layouts()[i]->gameObject().name) << "file-name order";

    std::ostringstream check;
    EXPECT_EQ(LevelLoader::CheckFolder(Folder(), check), 0) << check.str();
}

TEST_F(LevelLayouts, EachHasACrowdAFightAndAWayToTheFinish)
{
    for (Level* level : Layouts()) {
        engine::GameObject& root = level->gameObject();
        SCOPED_TRACE(root.name);
        EXPECT_GT(Crowd(*level).transform().childCount(), 0) << "no starting crowd";

        ASSERT_FALSE(level->enemyParentsThatTriggerLevelComplete.empty()) << "the level would be won at once";
        for (const auto& group : level->enemyParentsThatTriggerLevelComplete) {
            ASSERT_TRUE(group);
            EXPECT_GT(group->childCount(), 0) << group->gameObject().name << " starts empty";
        }

        Castle* castle = root.GetComponentInChildren<Castle>(true);
        ASSERT_NE(castle, nullptr) << "no castle";
        EXPECT_TRUE(castle->door) << "the castle has no door to open";
        engine::GameObject* stairs = Child(root, "Stairs");
        ASSERT_NE(stairs, nullptr) << "no stairs";

        // Nothing but the ground holds the crowd up: it must run from behind the rearmost starting
        // soldier to the foot of the stairs without a gap.
        float rear = 0.0f;
        for (engine::Transform* soldier : Crowd(*level).transform().children())
            rear = std::min(rear, soldier->position().z);
        std::vector<glm::vec2> grounds;
        for (engine::Transform* child : root.transform().children())
            if (child->gameObject().name.rfind("Ground", 0) == 0)
                if (auto* box = child->gameObject().GetComponent<engine::BoxCollider>()) {
                    EXPECT_NEAR(box->bounds().max().y, Floor(*level), kTolerance)
                        << "ground top off the floor";
                    grounds.push_back(ZRange(*box));
                }
        std::sort(grounds.begin(), grounds.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
        float reached = rear - PrefabsCrowd::kUnitRadius;
        for (glm::vec2 g : grounds)
            if (g.x <= reached) reached = std::max(reached, g.y);
        EXPECT_GE(reached, stairs->transform().position().z) << "the ground stops short of the stairs";
    }
}

TEST_F(LevelLayouts, StairsLiftEachSoldierOntoTheNextTread)
{
    for (Level* level : Layouts()) {
        SCOPED_TRACE(level->gameObject().name);
        engine::GameObject* stairs = Child(level->gameObject(), "Stairs");
        ASSERT_NE(stairs, nullptr);
        const float floor = Floor(*level);
        // Step 1 is the floor; a soldier lifted off step k lands on step k + 1, the top past step 10.
        for (int k = 1; k <= StairSteps::kCount + 1; ++k) {
            const bool top = k > StairSteps::kCount;
            engine::GameObject* tread = Child(*stairs, top ? "Top" : "Step " + std::to_string(k));
            ASSERT_NE(tread, nullptr) << "step " << k;
            const std::string_view tag = top ? ContactTags::kBonusFinal : StairSteps::kSteps[k - 1].tag;
            EXPECT_EQ(tread->tag, tag) << "step " << k;
            auto* trigger = tread->GetComponent<engine::BoxCollider>();
            ASSERT_NE(trigger, nullptr) << "step " << k;
            EXPECT_TRUE(trigger->isTrigger) << "step " << k;
            const float lift = k == 1 ? 0.0f : StairSteps::kSteps[k - 2].lift;
            EXPECT_NEAR(tread->transform().position().y, floor + lift, kTolerance) << "tread of step " << k;
        }
    }
}

TEST_F(LevelLayouts, StairsTopSitsInTheStairsView)
{
    for (Level* level : Layouts()) {
        SCOPED_TRACE(level->gameObject().name);
        const std::optional<float> off = layoutchecks::StairsTopOffView(level->gameObject());
        ASSERT_TRUE(off.has_value()) << "no stairs with a top";
        EXPECT_LT(std::abs(*off), layoutchecks::StairsViewTolerance())
            << "the top platform is " << glm::degrees(*off) << " degrees off the middle of the stairs view";
    }
}

TEST_F(LevelLayouts, EveryTrapKindIsPlacedSomewhere)
{
    std::set<std::string> placed;
    for (Level* level : Layouts()) CollectTrapKinds(level->gameObject(), placed);
    for (std::string_view kind : ContactTags::kDeadly)
        EXPECT_TRUE(placed.count(std::string(kind))) << "no shipped level places \"" << kind << "\"";
}

TEST_F(LevelLayouts, BossesStandOnEveryThirdLevelOnly)
{
    for (size_t i = 0; i < Layouts().size(); ++i) {
        Level& level = *Layouts()[i];
        const int number = static_cast<int>(i) + 1;
        engine::Transform* boss = level.CheckBoss();
        EXPECT_EQ(boss != nullptr, number % 3 == 0)
            << "level " << number << " (" << level.gameObject().name << ")";
        if (boss) {
            EXPECT_TRUE(boss->gameObject().GetComponent<Enemy>()->isBoss);
            EXPECT_EQ(level.boss.get(), boss) << "level.boss names another object";
        }
    }
}

TEST_F(LevelLayouts, OneLevelEndsAtATowerBesideTheStairs)
{
    int towers = 0;
    for (Level* level : Layouts()) {
        Tower* tower = level->gameObject().GetComponentInChildren<Tower>(true);
        if (!tower) continue;
        ++towers;
        SCOPED_TRACE(level->gameObject().name);
        EXPECT_GT(tower->sectionCount(), 0);
        // Beside the steps, not on them: the crowd must be able to climb past it.
        engine::GameObject* stairs = Child(level->gameObject(), "Stairs");
        ASSERT_NE(stairs, nullptr);
        const engine::Bounds step = Child(*stairs, "Step 1")->GetComponent<engine::BoxCollider>()->bounds();
        const float x = tower->transform().position().x;
        EXPECT_TRUE(x < step.min().x || x > step.max().x) << "the tower stands on the stairs at x " << x;
    }
    EXPECT_GE(towers, 1);
}

// Plays each layout's props for a few seconds and checks that no row of traps or taking gates
// closes the course to a dug lane (layout_checks.h).
TEST_F(LevelLayouts, EveryTrapRowLeavesALaneToDig)
{
    engine::Log::SetQuiet(true);
    for (Level* layout : Layouts()) {
        SCOPED_TRACE(layout->gameObject().name);
        const layoutchecks::LaneReport lane = layoutchecks::SurveyLane(*layout);
        if (lane.closedRows > 0) ADD_FAILURE() << lane.firstClosed;
        EXPECT_EQ(lane.closedRows, 0) << "rows (a quarter unit each) without a lane";
    }
}

// Soldiers walk from their first frame, menu or not: a channel carved in the stored sand that reaches
// the starting crowd would march it off before the player has touched the screen. Every dug tile must
// lie a few units of sand away from every unit of the starting crowd.
TEST_F(LevelLayouts, NoPreCarvedChannelReachesTheStartingCrowd)
{
    constexpr float kSandBeforeTheCrowd = 3.0f; // world units
    for (Level* level : Layouts()) {
        SCOPED_TRACE(level->gameObject().name);
        ASSERT_TRUE(level->levelData);
        const TerrainSettings& sand = level->levelData->terrainSettings;
        const auto& records = level->levelData->meshGridsDatas;
        const float step = sand.gridScale * static_cast<float>(sand.gridSize - 1);
        float nearest = std::numeric_limits<float>::infinity();
        glm::vec3 nearestTile{0.0f};
        for (int i = 0; i < sand.xSubdivisions; ++i)
            for (int j = 0; j < sand.ySubdivisions; ++j) {
                const size_t k = static_cast<size_t>(i * sand.ySubdivisions + j);
                if (k >= records.size() || !records[k].HasMap()) continue;
                // Where the terrain generator puts the mesh grid, and its tile (0, 0).
                const glm::vec3 corner{
                    step * (static_cast<float>(i) - 0.5f * static_cast<float>(sand.xSubdivisions - 1)) -
                        step * 0.5f,
                    0.0f, step * static_cast<float>(j) - step * 0.5f};
                const std::vector<int32_t>& map = *records[k].map;
                for (int tx = 0; tx < sand.gridSize; ++tx)
                    for (int ty = 0; ty < sand.gridSize; ++ty) {
                        if (map[static_cast<size_t>(tx * sand.gridSize + ty)] == 1) continue;
                        const glm::vec3 tile =
                            corner +
                            glm::vec3(static_cast<float>(tx), 0.0f, static_cast<float>(ty)) * sand.gridScale;
                        for (engine::Transform* unit : Crowd(*level).transform().children()) {
                            const glm::vec3 p = unit->position();
                            const float d = glm::length(glm::vec2(tile.x - p.x, tile.z - p.z));
                            if (d < nearest) {
                                nearest = d;
                                nearestTile = tile;
                            }
                        }
                    }
            }
        EXPECT_GE(nearest, kSandBeforeTheCrowd)
            << "a dug tile at x " << nearestTile.x << ", z " << nearestTile.z << " lies " << nearest
            << " units from the starting crowd";
    }
}
