/*
 * Looks up UI buttons by name and checks that only those a tap would reach are located, while the
 * full listing also covers hidden and inactive ones. Screens builds a menu and a hidden settings
 * panel whose buttons count their clicks. The tests then cover, disable or deactivate parts of it,
 * or drive it with a scripted pointer and read the counters.
 */
#include "ui_fixture.h"

#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button_directory.h"

#include <gtest/gtest.h>

using namespace engine;
using uitest::UiFixture;

namespace {

// The canvas is 540 by 960 pixels at scale 0.5, so positions and sizes below are in units of half
// a pixel.
struct Screens
{
    UiFixture f;
    GameObject* menu;
    GameObject* settings;
    int play = 0, shop = 0, close = 0;
    explicit Screens(std::unique_ptr<InputBackend> input = nullptr) : f(540, 960, std::move(input))
    {
        auto& canvas = f.MakeCanvas();
        menu = &f.MakePanel(canvas, "Menu");
        f.MakeButton(*menu, "Play", {0, -400}, {400, 160}, play);
        // The second, empty listener gives Shop two handlers where Play has one, which the listing
        // test counts.
        f.MakeButton(*menu, "Shop", {300, 800}, {160, 160}, shop).onClick.AddListener([] {});
        settings = &f.MakePanel(canvas, "Settings");
        f.MakeButton(*settings, "Close", {0, 0}, {200, 200}, close);
        Hide(*settings);
        f.Frames(1);
    }
    // Hiding a screen the way the game does.
    static void Hide(GameObject& panel)
    {
        // The panel must carry a CanvasGroup, as the pointer is used unchecked. Its object stays
        // active, so Close is listed as active but not clickable.
        auto* g = panel.GetComponent<CanvasGroup>();
        g->alpha = 0;
        g->interactable = false;
        g->blocksRaycasts = false;
    }
};

} // namespace

TEST(ButtonDirectory, LocatesOnlyButtonsATapWouldClick)
{
    Screens s;
    auto play = LocateButton(s.f.scene, "Play");
    ASSERT_TRUE(play.has_value());
    EXPECT_NEAR(play->x, 270.0f, 1e-3f);
    EXPECT_NEAR(play->y, 280.0f, 1e-3f); // 400 units below the centre at scale 0.5
    EXPECT_FALSE(LocateButton(s.f.scene, "Close")) << "on a hidden screen";
    EXPECT_FALSE(LocateButton(s.f.scene, "Nothing"));

    // A shown screen on top covers the play button's centre.
    auto* g = s.settings->GetComponent<CanvasGroup>();
    g->alpha = 1;
    g->interactable = true;
    g->blocksRaycasts = true;
    // Centred on Play and larger than it: this spans -600 to -200 vertically, clear of Close at
    // -100 to 100.
    auto& blocker = s.f.MakeRect(*s.settings, "Dim", {0, -400}, {1080, 400});
    blocker.AddComponent<Image>();
    blocker.transform().SetAsFirstSibling();
    EXPECT_FALSE(LocateButton(s.f.scene, "Play")) << "covered";
    EXPECT_TRUE(LocateButton(s.f.scene, "Close"));
    // Play was created first, so it is the button found here. The blocker is then switched off to
    // leave this flag as the reason for the refusal.
    s.f.scene.FindObjectOfType<Button>()->interactable = false;
    blocker.SetActive(false);
    EXPECT_FALSE(LocateButton(s.f.scene, "Play")) << "not interactable";
}

TEST(ButtonDirectory, ScriptedButtonEventsClickThroughTheRouting)
{
    // The pointer is a script, as --input makes it.
    auto script = ParseInputScript("0.1 button Play\n0.5 button Close\n", "run.txt");
    ASSERT_TRUE(script.error.empty()) << script.error;
    Screens s(std::make_unique<ScriptedInputBackend>(script.events));
    Log::ResetCounts();
    // Has to run past 0.5, the later of the script's two events.
    s.f.Frames(40);
    EXPECT_EQ(s.play, 1);
    EXPECT_EQ(s.close, 0);
    EXPECT_EQ(Log::ErrorCount(), 1) << "the hidden Close button is reported";
}

TEST(ButtonDirectory, ListsEveryButtonWithItsHandlers)
{
    Screens s;
    auto list = ListButtons(s.f.scene);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].path, "Canvas/Menu/Play");
    EXPECT_EQ(list[0].handlerCount, 1u);
    EXPECT_EQ(list[1].path, "Canvas/Menu/Shop");
    EXPECT_EQ(list[1].handlerCount, 2u);
    EXPECT_EQ(list[2].path, "Canvas/Settings/Close");
    EXPECT_TRUE(list[2].active);
    EXPECT_FALSE(list[2].clickable);
    s.menu->SetActive(false);
    list = ListButtons(s.f.scene);
    ASSERT_EQ(list.size(), 3u) << "inactive screens are listed too";
    EXPECT_FALSE(list[0].active);
}
