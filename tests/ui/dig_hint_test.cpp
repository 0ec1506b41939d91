// The drag hint during play: it shows once the player has not dug for a while and the crowd stands
// still, over the sand ahead of the crowd, and the next dig hides it.
#include "../crowd/crowd_fixture.h"

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/dig_hint.h"

#include <gtest/gtest.h>

#include <functional>

using namespace crowdtest;
using Brackwater::UIManager;

namespace {

// A crowd scene with four soldiers and a hand wired to a DigHint on a zero-sized anchor. The
// soldiers' x values run from -1.5 to 1.5, which puts the middle of the crowd at 0.
struct HintFixture : CrowdFixture
{
    engine::Ref<DigHint> hint;

    static CrowdOptions Options()
    {
        CrowdOptions o;
        o.physics = false;
        return o;
    }

    HintFixture() : CrowdFixture(Options())
    {
        engine::GameObject& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& anchor = scene.CreateGameObject("Dig Hint", &canvas.transform());
        anchor.AddComponent<engine::RectTransform>().sizeDelta = {0.0f, 0.0f};
        engine::GameObject& hand = scene.CreateGameObject("Hand", &anchor.transform());
        hand.AddComponent<engine::RectTransform>().sizeDelta = {100.0f, 100.0f};
        DigHint& h = anchor.AddComponent<DigHint>();
        h.hand = &hand;
        h.camera = camera;
        hint = &h;
        for (int i = 0; i < 4; ++i) AddSoldier({static_cast<float>(i) - 1.5f, -0.5f, 0.0f});
    }
    // Pointer state is global, so a press left down by one case would otherwise carry over into
    // the next fixture.
    ~HintFixture() { engine::Input::Reset(); }
    // Moves the whole crowd forward by `dz` every frame for `seconds`.
    void Walk(float seconds, float dz)
    {
        // At 60 frames a second, 5 seconds with a dz of 0.05 is 300 steps, or 15 units in all.
        // Moving before each frame means the hint never sees the crowd at rest.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            for (engine::Transform* s : crowd->children())
                s->SetPosition(s->position() + glm::vec3(0, 0, dz));
            Frames(1);
        }
    }
};

} // namespace

TEST(DigHint, ShowsAheadOfAStillCrowdAfterAPauseAndHidesOnTheNextDig)
{
    HintFixture f;
    // The two waits add up to idleSeconds + 0.1, so the hint is checked on both sides of its
    // threshold.
    f.Seconds(f.hint->idleSeconds - 0.5f);
    EXPECT_FALSE(f.hint->shown()) << "not yet";
    f.Seconds(0.6f);
    ASSERT_TRUE(f.hint->shown());
    // The crowd's middle plus the hint's offset, projected to the screen where the anchor should
    // stand.
    const glm::vec3 expected = f.camera->WorldToScreenPoint(glm::vec3(0.0f, -0.5f, 0.0f) + f.hint->ahead);
    EXPECT_NEAR(f.hint->transform().position().x, expected.x, 0.5f);
    EXPECT_NEAR(f.hint->transform().position().y, expected.y, 0.5f) << "over the sand ahead of the crowd";

    engine::Input::PointerDown({100.0f, 100.0f}); // a dig
    f.Frames(1);
    EXPECT_FALSE(f.hint->shown());
    engine::Input::PointerUp();
    // This second must stay shorter than idleSeconds, or the hint could rightly be back.
    f.Seconds(1.0f);
    EXPECT_FALSE(f.hint->shown()) << "the wait starts again after a dig";
}

TEST(DigHint, StaysHiddenWhileTheCrowdWalksOrOutsidePlay)
{
    struct Case
    {
        const char* name;
        std::function<void(HintFixture&)> run;
    };
    // Each case lasts five seconds, which has to exceed idleSeconds; otherwise the hint would be
    // hidden only because its wait had not run out.
    const Case cases[] = {
        {"the crowd walks", [](HintFixture& f) { f.Walk(5.0f, 0.05f); }},
        {"on the menu",
         [](HintFixture& f) {
             UIManager::gameState = UIManager::GameState::MENU;
             f.Seconds(5.0f);
         }},
        {"a finger held down",
         [](HintFixture& f) {
             // The press is never released here, so the pointer stays down for the whole wait; the
             // fixture's destructor clears it.
             engine::Input::PointerDown({100.0f, 100.0f});
             f.Seconds(5.0f);
         }},
    };
    for (const Case& c : cases) {
        HintFixture f;
        c.run(f);
        EXPECT_FALSE(f.hint->shown()) << c.name;
    }
}
