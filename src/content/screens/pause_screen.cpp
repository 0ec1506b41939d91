/*
 * Builds the pause panel from a stretched tint and two captions whose words are read once, during
 * the build, then gives a BackKey its canvas group.
 */
#include "content/screens/pause_screen.h"

#include "ui/back_key.h"

using namespace ScreenKit;

engine::CanvasGroup& PauseScreen::Build(ScreenContext& c)
{
    engine::CanvasGroup& panel = Screen(c.scene, "Pause", c.canvas);
    engine::Transform& p = panel.transform();
    // Made with Picture, so unlike ScreenKit's Shade it takes no touches.
    engine::Image& shade = Picture(c.scene, "Shade", p, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}, nullptr,
                                   {0.05f, 0.04f, 0.08f, 0.55f});
    shade.GetComponent<engine::RectTransform>()->Stretch();
    Label(c.scene, "Title", p, {0.5f, 0.5f}, {0.0f, 120.0f}, {900.0f, 150.0f}, Word("pause_title"), 120.0f);
    Label(c.scene, "Resume", p, {0.5f, 0.5f}, {0.0f, -40.0f}, {900.0f, 90.0f}, Word("pause_resume"), 60.0f);
    panel.gameObject().AddComponent<BackKey>().pausePanel = &panel;
    return panel;
}
