// The generated levels over a table of level numbers: the same number gives the same bytes, every
// layout passes the game's level checks and builds, keeps a lane through every trap row and taking
// gate, finishes under the stairs view, puts a boss on every third level, leaves the starting crowd
// on untouched sand, and shuts a straight channel up the middle out from the level where that begins.
#include "content/character_library.h"
#include "content/generated_levels.h"
#include "content/layout_checks.h"
#include "content/level_loader.h"
#include "content/prefabs.h"
#include "crowd/amount_effector.h"
#include "crowd/contact_tags.h"
#include "crowd/soldier.h"
#include "enemies/castle.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "levelgen/level_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using layoutchecks::Child;
using layoutchecks::CollectTrapKinds;
using layoutchecks::VisitTree;

namespace {

// Early, middle and late levels, bosses and not, both sides of the level where the middle closes.
const std::vector<int> kSample = {13, 14, 15, 19, 24, 25, 26, 33, 40, 47, 60, 61, 99, 250};

struct Built
{
    GeneratedLevel generated;
    Level* level = nullptr;
    std::string error;
};

// Every sample level, generated with the game's settings, checked and built once for the suite.
class GeneratedLevelsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        engine::Log::SetQuiet(true);
        templates_ = new engine::Scene(engine::Scene::Kind::Templates);
        built_ = new std::map<int, Built>;
        const Prefabs& prefabs = Prefabs::Shared();
        for (int n : kSample) {
            Built b;
            b.generated = LevelGenerator::Generate(n, GeneratedLevels::Settings());
            LevelReadResult read =
                GeneratedLevels::Check(b.generated, prefabs, CharacterLibrary::Shared().enemyCount());
            if (read.ok())
                b.level = &LevelLoader::Build(*read.level, prefabs, *templates_);
            else
                b.error = read.error;
            (*built_)[n] = std::move(b);
        }
    }
    static void TearDownTestSuite()
    {
        delete built_;
        delete templates_;
        built_ = nullptr;
        templates_ = nullptr;
    }
    static const Built& At(int n) { return built_->at(n); }

    static inline engine::Scene* templates_ = nullptr;
    static inline std::map<int, Built>* built_ = nullptr;
};

} // namespace

TEST(LevelGenerator, TheSameNumberGivesTheSameBytesWhateverCameBefore)
{
    const LevelGeneratorSettings settings;
    std::map<int, std::string> first;
    for (int n : kSample) first[n] = LevelGenerator::Generate(n, settings).text;
    // Again, in the other order: nothing is carried from one level to the next.
    std::set<std::string> distinct;
    for (auto it = kSample.rbegin(); it != kSample.rend(); ++it) {
        const std::string again = LevelGenerator::Generate(*it, settings).text;
        EXPECT_EQ(again, first[*it]) << "level " << *it;
        distinct.insert(again);
    }
    EXPECT_EQ(distinct.size(), kSample.size()) << "two level numbers gave the same layout";
}

// The layouts of these levels as the game plays them (this generator version, the shipped config and
// enemy looks), on any machine: a change of a byte here means the same level number now gives another
// course, which must come with a new LevelGenerator::kVersion (and these values).
TEST(LevelGenerator, KnownLevelsKeepTheirBytes)
{
    auto fnv1a = [](const std::string& text) {
        uint64_t hash = 0xcbf29ce484222325ull;
        for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
        return hash;
    };
    struct Case
    {
        int number;
        uint64_t hash;
    };
    for (auto c : {Case{13, 0xbca81ca70f142a7full}, Case{27, 0xb537ba060078ae16ull},
                   Case{60, 0x61a5784a2eb1e965ull}}) {
        const GeneratedLevel level = LevelGenerator::Generate(c.number, GeneratedLevels::Settings());
        EXPECT_EQ(fnv1a(level.text), c.hash)
            << "level " << c.number << " (generator " << LevelGenerator::kVersion << ")";
    }
}

TEST(LevelGenerator, NumbersOutsideTheRangeAreClamped)
{
    const LevelGeneratorSettings settings;
    EXPECT_EQ(LevelGenerator::Generate(-5, settings).text, LevelGenerator::Generate(1, settings).text);
    EXPECT_EQ(LevelGenerator::Generate(LevelGenerator::kMaxNumber + 7, settings).number,
              LevelGenerator::kMaxNumber);
}

TEST(LevelGenerator, PeakCrowdsFollowTheLevelUpToTheConfiguredCap)
{
    struct Case
    {
        int number, cap, low, high;
    };
    for (auto c : {Case{20, 600, 90, 110}, Case{40, 600, 280, 320}, Case{90, 600, 600, 600},
                   Case{90, 2000, 800, 800}, Case{40, 150, 150, 150}}) {
        const int target = LevelGenerator::TargetPeak(c.number, c.cap);
        EXPECT_GE(target, c.low) << "level " << c.number << ", cap " << c.cap;
        EXPECT_LE(target, c.high) << "level " << c.number << ", cap " << c.cap;
    }
    // The layouts' own gates stay near the cap they were built for.
    for (int cap : {150, 600, 2000}) {
        LevelGeneratorSettings settings;
        settings.crowdCap = cap;
        for (int n : {30, 60, 120}) {
            const GeneratedLevel level = LevelGenerator::Generate(n, settings);
            EXPECT_LE(level.playPeak, cap * 5 / 4 + 10) << "level " << n << ", cap " << cap;
            EXPECT_GE(level.goodPeak, level.playPeak);
        }
    }
}

TEST_F(GeneratedLevelsTest, EachPassesTheLevelChecksAndBuilds)
{
    for (int n : kSample) {
        const Built& b = At(n);
        EXPECT_EQ(b.error, "") << "level " << n;
        ASSERT_NE(b.level, nullptr) << "level " << n;
        EXPECT_EQ(b.generated.name, LevelGenerator::Name(n));
        EXPECT_TRUE(LevelFormat::IsLevelFileName(b.generated.name + ".json")) << b.generated.name;
        EXPECT_GT(Child(b.level->gameObject(), "Soldiers Parent")->transform().childCount(), 0);
        EXPECT_NE(b.level->gameObject().GetComponentInChildren<Castle>(true), nullptr) << "level " << n;
    }
}

TEST_F(GeneratedLevelsTest, EveryTrapRowLeavesALaneToDig)
{
    for (int n : kSample) {
        ASSERT_NE(At(n).level, nullptr);
        const layoutchecks::LaneReport lane = layoutchecks::SurveyLane(*At(n).level);
        EXPECT_EQ(lane.closedRows, 0) << "level " << n << ": " << lane.firstClosed;
    }
}

TEST_F(GeneratedLevelsTest, StairsTopSitsInTheStairsView)
{
    for (int n : kSample) {
        ASSERT_NE(At(n).level, nullptr);
        const std::optional<float> off = layoutchecks::StairsTopOffView(At(n).level->gameObject());
        ASSERT_TRUE(off.has_value()) << "level " << n << " has no stairs with a top";
        EXPECT_LT(std::abs(*off), layoutchecks::StairsViewTolerance()) << "level " << n;
    }
}

TEST_F(GeneratedLevelsTest, ABossStandsOnEveryThirdLevelWithTheHealthItWasBuiltFor)
{
    for (int n : kSample) {
        Level& level = *At(n).level;
        engine::Transform* boss = level.CheckBoss();
        ASSERT_EQ(boss != nullptr, n % 3 == 0) << "level " << n;
        if (!boss) continue;
        const Enemy& enemy = *boss->gameObject().GetComponent<Enemy>();
        EXPECT_TRUE(enemy.isBoss);
        EXPECT_EQ(enemy.health, At(n).generated.bossHealth) << "level " << n;
        // More than a straight channel's crowd could ever strike it, even with every multiplier the
        // middle touches, once the middle closes.
        if (n >= LevelGenerator::kMiddleTakesFrom) {
            EXPECT_GT(enemy.health, 3 * At(n).generated.straightPeak) << "level " << n;
        }
    }
}

TEST_F(GeneratedLevelsTest, TheFirstGateRowsMiddleTakesTheWholeStartingCrowdOnceTheMiddleCloses)
{
    for (int n : kSample) {
        engine::GameObject& root = At(n).level->gameObject();
        const int crowd = Child(root, "Soldiers Parent")->transform().childCount();
        // The gates nearest the start, and among them the one across the middle.
        float firstZ = 1e9f;
        VisitTree(root, [&](engine::GameObject& go) {
            if (go.GetComponent<AmountEffector>()) firstZ = std::min(firstZ, go.transform().position().z);
        });
        const AmountEffector* middle = nullptr;
        VisitTree(root, [&](engine::GameObject& go) {
            auto* gate = go.GetComponent<AmountEffector>();
            if (!gate || std::abs(go.transform().position().z - firstZ) > 0.01f) return;
            const engine::Bounds b = gate->collider->bounds();
            if (b.min().x <= -1.0f && b.max().x >= 1.0f) middle = gate;
        });
        if (n < LevelGenerator::kMiddleTakesFrom) continue;
        ASSERT_NE(middle, nullptr) << "level " << n << ": no gate across the middle of the first row";
        EXPECT_EQ(middle->effect, AmountEffector::Effect::Subtractor) << "level " << n;
        EXPECT_GT(middle->amount, crowd) << "level " << n;
    }
}

TEST_F(GeneratedLevelsTest, DugYardsStayClearOfTheStartingCrowd)
{
    for (int n : kSample) {
        Level& level = *At(n).level;
        float front = -1e9f;
        for (engine::Transform* soldier :
             Child(level.gameObject(), "Soldiers Parent")->transform().children())
            front = std::max(front, soldier->position().z);
        const TerrainSettings& sand = level.levelData->terrainSettings;
        const float spacing = static_cast<float>(sand.gridSize - 1) * sand.gridScale;
        for (int i = 0; i < sand.xSubdivisions; ++i)
            for (int j = 0; j < sand.ySubdivisions; ++j) {
                const MeshGridData& record =
                    level.levelData->meshGridsDatas[static_cast<size_t>(i * sand.ySubdivisions + j)];
                if (!record.HasMap()) continue;
                for (int y = 0; y < sand.gridSize; ++y)
                    for (int x = 0; x < sand.gridSize; ++x) {
                        if ((*record.map)[static_cast<size_t>(x * sand.gridSize + y)] != 0) continue;
                        const float z = spacing * j + sand.gridScale * (y - (sand.gridSize - 1) * 0.5f);
                        // Soldiers walk from their first frame: a dug tile within reach would let
                        // them run off before the player has touched the sand.
                        EXPECT_GT(z, front + 10.0f) << "level " << n << ": a dug tile at z " << z;
                    }
            }
    }
}

TEST_F(GeneratedLevelsTest, RecruitsWaitClearOfGatesAndTraps)
{
    for (int n : kSample) {
        engine::GameObject& root = At(n).level->gameObject();
        std::vector<engine::Bounds> triggers;
        VisitTree(root, [&](engine::GameObject& go) {
            auto* c = go.GetComponent<engine::Collider>();
            if (c && c->isTrigger && (go.GetComponent<AmountEffector>() || ContactTags::IsDeadly(go.tag)))
                triggers.push_back(c->bounds());
        });
        VisitTree(root, [&](engine::GameObject& go) {
            if (go.tag != ContactTags::kStopHuman) return;
            const glm::vec3 p = go.transform().position();
            for (const engine::Bounds& b : triggers) {
                // A recruit a gate touches joins the crowd where it stands, far ahead of it.
                const bool inside = p.x > b.min().x - 0.5f && p.x < b.max().x + 0.5f &&
                                    p.z > b.min().z - 0.5f && p.z < b.max().z + 0.5f;
                EXPECT_FALSE(inside) << "level " << n << ": " << go.name << " at z " << p.z;
            }
        });
    }
}

TEST(LevelGenerator, EveryTrapKindIsPlacedWithinAFewLevels)
{
    engine::Log::SetQuiet(true);
    engine::Scene templates(engine::Scene::Kind::Templates);
    std::set<std::string> placed;
    for (int n = 13; n <= 30; ++n) {
        const GeneratedLevel generated = LevelGenerator::Generate(n, GeneratedLevels::Settings());
        LevelReadResult read =
            GeneratedLevels::Check(generated, Prefabs::Shared(), CharacterLibrary::Shared().enemyCount());
        ASSERT_TRUE(read.ok()) << read.error;
        Level& level = LevelLoader::Build(*read.level, Prefabs::Shared(), templates);
        CollectTrapKinds(level.gameObject(), placed);
    }
    for (std::string_view kind : ContactTags::kDeadly)
        EXPECT_TRUE(placed.count(std::string(kind))) << "levels 13 .. 30 place no \"" << kind << "\"";
}
