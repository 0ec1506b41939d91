// The screens' finishing touches: the retry button's video badge before the press that asks for a
// video, the menu speaker following the sound switch, and the level-complete shade fading in.
#include "../engine/test_support.h"

#include "audio/sounds_button.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "ui/screen_touches.h"
#include "ui/ui_manager.h"

#include <gtest/gtest.h>

using Brackwater::UIManager;

TEST(ScreenTouches, RetryBadgeShowsWhenTheNextPressAsksForAVideo)
{
    struct Case
    {
        int retriesSoFar; // the stored REFRESHCOUNT
        bool badge;
    };
    // A stored count of 2 means the third press is next, and that is the one that asks for a
    // video. The badge and RetryAsksForVideo must agree in each row, or the button would promise
    // something else than the press does.
    for (auto [retries, badge] : {Case{0, false}, Case{1, false}, Case{2, true}}) {
        engine::Prefs::Use(nullptr);
        engine::Prefs::SetInt("REFRESHCOUNT", retries);
        enginetest::SceneFixture f;
        engine::GameObject& button = f.scene.CreateGameObject("OnClickRetryButton");
        engine::GameObject& icon = f.scene.CreateGameObject("Video Badge", &button.transform());
        button.AddComponent<RetryVideoBadge>().badge = &icon;
        f.Frames(1);
        EXPECT_EQ(icon.activeSelf(), badge) << retries << " retries so far";
        EXPECT_EQ(UIManager::RetryAsksForVideo(), badge) << retries << " retries so far";
    }
    engine::Prefs::Use(nullptr);
}

TEST(ScreenTouches, MenuSpeakerFollowsTheSoundSwitch)
{
    enginetest::SceneFixture f;
    engine::GameObject& go = f.scene.CreateGameObject("Icon");
    auto& image = go.AddComponent<engine::Image>();
    auto on = std::make_shared<engine::Sprite>(), off = std::make_shared<engine::Sprite>();
    auto& icon = go.AddComponent<SoundStateIcon>();
    icon.image = &image;
    icon.onSprite = on;
    icon.offSprite = off;
    // Off, on and off again makes the icon change in both directions, so a sprite chosen once at
    // the start would not pass.
    for (bool sound : {false, true, false}) {
        Brackwater::SoundsButton::state = sound;
        f.Frames(1);
        EXPECT_EQ(image.sprite.get(), sound ? on.get() : off.get()) << "sound " << sound;
    }
    // The switch is static and outlives the fixture, so it is put back on for the tests that run
    // after this one in the same process.
    Brackwater::SoundsButton::state = true;
}

TEST(ScreenTouches, LevelCompleteShadeFadesInInsteadOfDarkeningAtOnce)
{
    enginetest::SceneFixture f;
    engine::GameObject& go = f.scene.CreateGameObject("Shade");
    auto& shade = go.AddComponent<engine::Image>();
    shade.color = {0.05f, 0.04f, 0.08f, 0.45f};
    go.AddComponent<ShadeFadeIn>().shade = &shade;
    f.Frames(1);
    // The component has had one frame before the event. The alpha must fall to 0 within the call
    // itself, with no frame in between, or the shade would flash at full strength first. The
    // colour's own alpha, 0.45, is where the fade ends: part of the way after 6 frames, exactly
    // there after 26.
    UIManager::onLevelCompleteSet.Invoke(3);
    EXPECT_EQ(shade.color.a, 0.0f);
    f.Frames(6);
    EXPECT_GT(shade.color.a, 0.0f);
    EXPECT_LT(shade.color.a, 0.45f);
    f.Frames(20);
    EXPECT_FLOAT_EQ(shade.color.a, 0.45f);
}
