// The finish stairs as a score board: every tread labelled with what it pays, and the highest one the
// crowd has entered lit up with its label popped.
#include "content/prefabs.h"
#include "content/prefabs_models.h"
#include "content/stair_scoreboard.h"
#include "crowd/crowd_fixture.h"
#include "crowd/stair_steps.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "progress/player_prefs_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Brackwater::PlayerPrefsManager;

namespace {

// Places the real stairs prefab in the crowd course and reads treads by child path, so renaming a
// tread, its label or its block breaks these helpers.
struct ScoreboardFixture : crowdtest::CrowdFixture
{
    engine::GameObject* stairs = nullptr;

    ScoreboardFixture() : CrowdFixture(NoPhysics())
    {
        stairs = Prefabs::Shared().Place("Stairs", scene, nullptr);
        // Gives the placed stairs one frame to run before a test reads labels or materials.
        Frames(1);
    }
    // Static because it is called to build the base class argument, before the fixture itself
    // exists.
    static crowdtest::CrowdOptions NoPhysics()
    {
        crowdtest::CrowdOptions o;
        o.physics = false;
        return o;
    }
    static std::string TreadName(int tread) { return tread <= 10 ? "Step " + std::to_string(tread) : "Top"; }
    engine::TextMesh& Label(int tread)
    {
        return *stairs->transform()
                    .Find(TreadName(tread) + "/Label")
                    ->gameObject()
                    .GetComponent<engine::TextMesh>();
    }
    bool Lit(int tread)
    {
        auto* block = stairs->transform()
                          .Find(TreadName(tread) + "/Block")
                          ->gameObject()
                          .GetComponent<engine::MeshRenderer>();
        return block->material == StairScoreboard::LitMaterial();
    }
};

} // namespace

TEST(StairScoreboard, EveryTreadSaysWhatItPays)
{
    ScoreboardFixture f;
    ASSERT_NE(f.stairs, nullptr);
    const std::vector<int>& rewards = f.levels->bonusScore;
    for (int tread = 1; tread <= StairScoreboard::kTreads; ++tread) {
        // Tread 3 takes index 1 and pays +20 from the fixture's list; tread 11 takes index 9 and
        // pays +100.
        const int index = tread <= 2 ? 0 : tread - 2; // steps 1 and 2 both pay the first reward
        EXPECT_EQ(f.Label(tread).text, "+" + std::to_string(rewards[static_cast<size_t>(index)])) << tread;
        // Text meshes below the label must repeat its text, or a changed reward would show two
        // different numbers on top of each other.
        for (engine::TextMesh* shadow :
             f.Label(tread).gameObject().GetComponentsInChildren<engine::TextMesh>(true))
            EXPECT_EQ(shadow->text, f.Label(tread).text) << "shadow of tread " << tread;
        EXPECT_FALSE(f.Lit(tread)) << "nothing is lit before the crowd arrives";
    }
}

TEST(StairScoreboard, TheHighestTreadEnteredLightsUpAndPops)
{
    struct Case
    {
        std::vector<int> counts; // soldiers counted on steps 1, 2, ...
        int score;               // the level manager's score index
        int reached;
    };
    // In the first three rows the reached tread equals the number of steps counted. The last row
    // also counts ten steps, but its top score index moves the result on to tread 11.
    const Case cases[] = {
        {{3}, 0, 1},
        {{10, 10, 4}, 1, 3},
        {{13, 10, 10, 10, 10, 10, 10, 10, 10, 11}, 8, 10},
        {{10, 10, 10, 10, 10, 10, 10, 10, 10, 12}, StairSteps::kTopScoreIndex, 11},
    };
    for (const Case& c : cases) {
        ScoreboardFixture f;
        // Stair counts are stored by step number starting at 1, hence the shift from the vector
        // index.
        for (size_t i = 0; i < c.counts.size(); ++i)
            PlayerPrefsManager::SetStairCount(static_cast<int>(i) + 1, c.counts[i]);
        f.levels->getStairScore = c.score;
        // Half a second at 60 frames a second, time for the board to pick up the counts and for
        // the label to grow.
        f.Frames(30);
        auto* board = f.stairs->GetComponent<StairScoreboard>();
        EXPECT_EQ(board->reached, c.reached) << c.counts.size() << " steps counted";
        // Light accumulates but the pop does not. In the third row treads 1 to 10 are lit, while
        // only label 10 is enlarged and label 9 must be at exactly its normal scale.
        for (int tread = 1; tread <= StairScoreboard::kTreads; ++tread) {
            EXPECT_EQ(f.Lit(tread), tread <= c.reached) << "tread " << tread << " of " << c.reached;
            const float scale = f.Label(tread).transform().localScale().x;
            if (tread == c.reached)
                EXPECT_GT(scale, 1.2f) << "the reached label stands out";
            else
                EXPECT_FLOAT_EQ(scale, 1.0f) << "tread " << tread;
        }
    }
}
