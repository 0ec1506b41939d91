/*
 * Checks that the sound and vibration switches read their stored value when created, write it back
 * when toggled, and carry the result to sprites, volumes, colours and haptics. The stored number
 * is inverted: 0 means on. The live state is static and shared by all buttons of a kind, so tests
 * set it on purpose before creating one. Two small tab components are tested at the end for where
 * they place a tab.
 */
#include "audio/tab_controller.h"
#include "audio/tabs_controller.h"
#include "audio_test_support.h"
#include "progress/player_prefs_manager.h"

#include <gtest/gtest.h>

using Brackwater::SoundsButton;
using Brackwater::VibrationButton;

namespace {

// Each call makes a separate object, so the on and off sprites can be told apart when compared.
engine::SpritePtr MakeSprite(const char* name)
{
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
}

struct SwitchFixture : audiotest::AudioFixture
{
    engine::SpritePtr on = MakeSprite("on"), off = MakeSprite("off");
    engine::Transform* soundsParent = nullptr;

    SwitchFixture() { soundsParent = &scene.CreateGameObject("Sounds").transform(); }

    // Each call adds two more sources under the same parent as well as a button, so a second call
    // leaves four volumes to check.
    SoundsButton& Sounds()
    {
        Source("a", soundsParent);
        Source("b", soundsParent);
        engine::GameObject& go = scene.CreateGameObject("SoundsButton");
        // The button stays inactive until its image, sprites and parent are set, because
        // activating it applies the stored state to them.
        go.SetActive(false);
        SoundsButton& b = go.AddComponent<SoundsButton>();
        b.image = &go.AddComponent<engine::Image>();
        b.soundOnSprite = on;
        b.soundOffSprite = off;
        b.onColor = {0.0f, 1.0f, 0.0f, 1.0f};
        b.offColor = {1.0f, 0.0f, 0.0f, 1.0f};
        b.soundsParent = soundsParent;
        go.SetActive(true); // created: reads the store
        return b;
    }
    VibrationButton& Vibration()
    {
        engine::GameObject& go = scene.CreateGameObject("VibrationButton");
        go.SetActive(false);
        VibrationButton& b = go.AddComponent<VibrationButton>();
        b.image = &go.AddComponent<engine::Image>();
        b.vibrationOnSprite = on;
        b.vibrationOffSprite = off;
        go.SetActive(true);
        return b;
    }
    std::vector<float> Volumes() const
    {
        std::vector<float> v;
        // Every child of the parent must carry an audio source, since the result is used without a
        // null check.
        for (engine::Transform* child : soundsParent->children())
            v.push_back(child->gameObject().GetComponent<engine::AudioSource>()->volume());
        return v;
    }
};

} // namespace

TEST(Switches, TheStoredValueDecidesAtCreationAndOnlyZeroMeansOn)
{
    struct Case
    {
        int stored; // -1: nothing stored (a fresh install)
        bool on;
    };
    for (auto [stored, on] : {Case{-1, true}, Case{0, true}, Case{1, false}, Case{2, false}}) {
        SCOPED_TRACE(stored);
        SwitchFixture f;
        // The store has to be filled before the buttons exist, as they read it on creation. For -1
        // nothing is written, which tests the default.
        if (stored >= 0) {
            engine::Prefs::SetInt("SOUNDS", stored);
            engine::Prefs::SetInt("VIBRATIONKEY", stored);
        }
        // Starting from the opposite value proves that creation itself sets the state.
        SoundsButton::state = !on;
        VibrationButton::state = !on;
        SoundsButton& sounds = f.Sounds();
        VibrationButton& vibration = f.Vibration();
        EXPECT_EQ(SoundsButton::state, on);
        EXPECT_EQ(VibrationButton::state, on);
        EXPECT_EQ(sounds.image->sprite, on ? f.on : f.off);
        EXPECT_EQ(vibration.image->sprite, on ? f.on : f.off);
        EXPECT_EQ(f.Volumes(), std::vector<float>(2, on ? 1.0f : 0.0f));
    }
}

TEST(Switches, TurningSoundOffMutesItsSourcesAndIsStored)
{
    SwitchFixture f;
    SoundsButton& b = f.Sounds();
    b.SwitchSoundState();
    EXPECT_FALSE(SoundsButton::state);
    EXPECT_EQ(f.Volumes(), std::vector<float>(2, 0.0f));
    EXPECT_EQ(engine::Prefs::GetInt("SOUNDS"), 1);
    // Thirty frames outlast the 0.3 s fade, so the colour must have arrived exactly.
    f.Frames(30);
    EXPECT_EQ(b.image->color, b.offColor);

    // A switch created later (the next scene load) reads "off" back before any sound plays.
    SoundsButton::state = true;
    f.Sounds();
    EXPECT_FALSE(SoundsButton::state);
    // Two old and two new sources: the later button mutes everything under the parent.
    EXPECT_EQ(f.Volumes(), std::vector<float>(4, 0.0f));

    // The first button toggles the state that the second one read back, since both share it: off
    // becomes on and 0 is stored.
    b.SwitchSoundState();
    EXPECT_TRUE(SoundsButton::state);
    EXPECT_EQ(engine::Prefs::GetInt("SOUNDS"), 0);
}

TEST(Switches, ARapidDoubleTapEndsWithTheFinalStatesColour)
{
    SwitchFixture f;
    SoundsButton& b = f.Sounds();
    b.SwitchSoundState();
    // The second tap comes while the first fade is still running. If that fade went on writing,
    // the image could end in the off colour.
    f.Frames(3);
    b.SwitchSoundState();
    f.Frames(2);
    glm::vec4 midway = b.image->color;
    EXPECT_NE(midway, b.onColor) << "the fade takes its 0.3 s";
    f.Frames(30);
    EXPECT_EQ(b.image->color, b.onColor);
    EXPECT_TRUE(SoundsButton::state);
}

TEST(Switches, VibrationOffSilencesEveryHapticWrapperAndIsStored)
{
    SwitchFixture f;
    VibrationButton& b = f.Vibration();
    f.manager->TriggerHeavyImpact();
    b.SwitchVibrationState();
    EXPECT_EQ(engine::Prefs::GetInt("VIBRATIONKEY"), 1);
    EXPECT_EQ(b.image->sprite, f.off);
    f.manager->TriggerHeavyImpact();
    f.manager->TriggerSoftImpact();
    f.manager->TriggerVibrate();
    // Only the impact from before the switch is recorded; the three calls after it add nothing.
    // Once vibration is back on, the success call makes two.
    EXPECT_EQ(f.Haptics(), std::vector<engine::HapticType>{engine::HapticType::HeavyImpact});
    b.SwitchVibrationState();
    EXPECT_EQ(engine::Prefs::GetInt("VIBRATIONKEY"), 0);
    f.manager->TriggerSuccess();
    EXPECT_EQ(f.Haptics().size(), 2u);
}

TEST(Tabs, SetTabFrontMovesTheTabToItsPlaceAmongItsSiblings)
{
    enginetest::SceneFixture f;
    engine::GameObject& strip = f.scene.CreateGameObject("Tabs");
    for (const char* name : {"t0", "t1", "t2", "t3"}) f.scene.CreateGameObject(name, &strip.transform());
    auto& tabs = strip.AddComponent<TabsController>();
    auto& tab = strip.AddComponent<TabController>();
    // The count serves as the sibling index to move to: with 3, t0 goes from first to last and the
    // order becomes t1, t2, t3, t0.
    tabs.tabCount = 3;
    tabs.SetTabFront(f.scene.Find("Tabs/t0"));
    EXPECT_EQ(f.scene.Find("Tabs/t0")->transform().GetSiblingIndex(), 3);
    tab.tabCount = 1;
    tab.SetTabFront(f.scene.Find("Tabs/t2"));
    EXPECT_EQ(f.scene.Find("Tabs/t2")->transform().GetSiblingIndex(), 1);
    // A null tab must be accepted; the test only asks that the call returns.
    tab.SetTabFront(nullptr);
}
