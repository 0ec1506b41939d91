/*
 * Builds the panel for a lost level: a shade, a board with the title, and two buttons that pass
 * their clicks on to UIManager. The captions are created empty and their pointers stored in
 * UIManager, which is how they can be filled in later. The panel is returned to the caller, and no
 * state is kept here.
 */
#include "content/screens/game_over_screen.h"

#include "ui/screen_touches.h"
#include "ui/ui_manager.h"

using namespace ScreenKit;
using Brackwater::UIManager;

engine::CanvasGroup& GameOverScreen::Build(ScreenContext& c)
{
    // The shade takes the touches, so nobody digs into a lost level.
    engine::CanvasGroup& panel = ShadedScreen(c, "Gameover");
    engine::Transform& p = panel.transform();
    UIManager& ui = c.ui;

    Board(c.scene, "Board", p, {0.5f, 0.5f}, {0.0f, 150.0f}, {900.0f, 760.0f}, PanelStyle::Cream);
    ui.levelFailText = &Label(c.scene, "FailText", p, {0.5f, 0.5f}, {0.0f, 420.0f}, {800.0f, 140.0f}, "",
                              100.0f, {0.85f, 0.2f, 0.15f, 1.0f});

    // The face gets an empty caption of its own. The real one is a separate label, shifted 50 to
    // the right to leave room for the video icon on the left.
    engine::Button& skip = FaceButton(c.scene, "OnClickSkip", p, {0.5f, 0.5f}, {0.0f, 170.0f},
                                      {640.0f, 170.0f}, ButtonStyle::Purple, "");
    IconImage(c.scene, "Video", skip.transform(), {0.5f, 0.5f}, {-230.0f, 6.0f}, 100.0f, ::Icon::Video);
    ui.levelSkipText =
        &Label(c.scene, "Text", skip.transform(), {0.5f, 0.5f}, {50.0f, 6.0f}, {440.0f, 110.0f}, "", 62.0f);
    // The lambda captures nothing; the manager is passed beside it as the listener's target.
    OnClick<UIManager>(skip, ui, [](UIManager& u) { u.OnClickSkip(); });

    engine::Button& retry = FaceButton(c.scene, "OnClickRetryButton", p, {0.5f, 0.5f}, {0.0f, -60.0f},
                                       {520.0f, 150.0f}, ButtonStyle::Green, "");
    ui.levelRetryText =
        &Label(c.scene, "Text", retry.transform(), {0.5f, 0.5f}, {0.0f, 6.0f}, {440.0f, 100.0f}, "", 62.0f);
    // The third retry in a row costs a video: the badge says so before the press.
    engine::Image& badge = IconImage(c.scene, "Video Badge", retry.transform(), {1.0f, 1.0f},
                                     {-20.0f, -10.0f}, 90.0f, ::Icon::Video);
    // The component sits on the button and only points to the badge, so switching the badge object
    // off does not switch off the component with it.
    retry.gameObject().AddComponent<RetryVideoBadge>().badge = &badge.gameObject();
    OnClick<UIManager>(retry, ui, [](UIManager& u) { u.OnClickRetryButton(); });
    return panel;
}
