// The crowd's size on a pill over the crowd's front during play: the number follows the crowd as it
// grows and shrinks, the pill stands over the front, and it shows only in play with a crowd.
#include "../crowd/crowd_fixture.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/crowd_counter.h"

#include <gtest/gtest.h>

using namespace crowdtest;
using Brackwater::UIManager;

namespace {

// A crowd scene with a counter wired up by hand: a canvas, a zero-sized anchor carrying the
// CrowdCounter, and a pill below it that also holds the number.
struct CounterFixture : CrowdFixture
{
    engine::Ref<CrowdCounter> counter;
    engine::Ref<engine::Text> number;
    engine::Ref<engine::GameObject> pill;

    // Static because its result is passed to the base constructor, before any member of this
    // fixture exists.
    static CrowdOptions Options()
    {
        CrowdOptions o;
        o.physics = false;
        return o;
    }

    CounterFixture() : CrowdFixture(Options())
    {
        engine::GameObject& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& anchor = scene.CreateGameObject("Crowd Count", &canvas.transform());
        anchor.AddComponent<engine::RectTransform>().sizeDelta = {0.0f, 0.0f};
        engine::GameObject& p = scene.CreateGameObject("Pill", &anchor.transform());
        p.AddComponent<engine::RectTransform>().sizeDelta = {170.0f, 80.0f};
        number = &p.AddComponent<engine::Text>();
        pill = &p;
        // The counter sits on the anchor and not on the pill, so switching the pill off leaves the
        // counter's own object active and able to show it again.
        CrowdCounter& c = anchor.AddComponent<CrowdCounter>();
        c.pill = &p;
        c.countText = number;
        c.camera = camera;
        counter = &c;
    }
    bool Shown() const { return pill->activeSelf(); }
};

} // namespace

TEST(CrowdCounter, ShowsTheCrowdSizeAsItChangesAndPopsOnEachChange)
{
    CounterFixture f;
    // Two rows of five: x runs from -2 to 2, with z 0 for the first five soldiers and 1 for the
    // rest.
    for (int i = 0; i < 10; ++i)
        f.AddSoldier({static_cast<float>(i % 5) - 2.0f, -0.5f, static_cast<float>(i / 5)});
    f.Frames(1);
    ASSERT_TRUE(f.Shown());
    EXPECT_EQ(f.number->text, "10");
    EXPECT_FLOAT_EQ(f.pill->transform().localScale().x, 1.0f) << "the first number comes without a pop";

    // All four join before the next frame, so the counter sees a single change from 10 to 14.
    for (int i = 0; i < 4; ++i) f.AddSoldier({0.0f, -0.5f, -2.0f});
    f.Frames(1);
    EXPECT_EQ(f.number->text, "14");
    EXPECT_GT(f.pill->transform().localScale().x, 1.1f) << "a change pops the pill";
    f.Seconds(0.5f);
    EXPECT_NEAR(f.pill->transform().localScale().x, 1.0f, 1e-4f) << "and it settles again";

    // Detaching the soldier from the crowd's transform is enough to lower the count; the object
    // itself is not destroyed here.
    f.crowd->GetChild(0)->gameObject().transform().SetParent(nullptr); // a soldier leaves the crowd
    f.Frames(1);
    EXPECT_EQ(f.number->text, "13");
}

TEST(CrowdCounter, StandsOverTheFrontAtTheCrowdsMiddle)
{
    CounterFixture f;
    f.AddSoldier({-2.0f, -0.5f, 0.0f});
    f.AddSoldier({4.0f, -0.5f, 3.0f}); // the front soldier
    f.Frames(1);
    ASSERT_TRUE(f.Shown());
    // The expected point takes x half way between the soldiers, (-2 + 4) / 2 = 1, but z from the
    // front one, 3. The lift is added in world space before the projection to the screen.
    const glm::vec3 expected = f.camera->WorldToScreenPoint({1.0f, -0.5f + f.counter->lift, 3.0f});
    const glm::vec3 at = f.counter->transform().position();
    EXPECT_NEAR(at.x, expected.x, 0.5f);
    EXPECT_NEAR(at.y, expected.y, 0.5f);
}

TEST(CrowdCounter, HiddenOutsidePlayAndWithoutACrowd)
{
    struct Case
    {
        const char* name;
        int soldiers;
        UIManager::GameState state;
        bool shown;
    };
    // The menu and settings rows keep three soldiers and the last row stays in play, so each
    // hidden case fails just one of the two conditions.
    const Case cases[] = {
        {"in play", 3, UIManager::GameState::GAME, true},
        {"on the menu", 3, UIManager::GameState::MENU, false},
        {"in the settings", 3, UIManager::GameState::SETTINGS, false},
        {"no soldier left", 0, UIManager::GameState::GAME, false},
    };
    for (const Case& c : cases) {
        CounterFixture f;
        for (int i = 0; i < c.soldiers; ++i) f.AddSoldier({static_cast<float>(i), -0.5f, 0.0f});
        // The state is static and outlives the fixture, so every case sets it, including the one
        // in play, before running the frame that updates the pill.
        UIManager::gameState = c.state;
        f.Frames(1);
        EXPECT_EQ(f.Shown(), c.shown) << c.name;
    }
}
