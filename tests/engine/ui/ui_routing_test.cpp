/*
 * Checks which widget receives a touch and when a touch becomes a click. Pointer events go through
 * the fixture's queued input, one frame each, and the results are read from click counters or from
 * the interface system's queries. A table of setups on two stacked buttons covers what blocks,
 * passes on or swallows a touch; the other tests cover strokes that wander, the pointer queries
 * and a press made from code.
 */
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using uitest::UiFixture;

namespace {

// A back button and, on top of it in its own panel, a front button of the same place and size.
struct Stack
{
    UiFixture f;
    GameObject* canvas;
    GameObject* frontPanel;
    Button* back;
    Button* front;
    // The buttons' listeners hold references to these two counters, so a Stack has to stay where
    // it was built.
    int backClicks = 0;
    int frontClicks = 0;
    static constexpr glm::vec2 kCentre{540.0f, 960.0f};

    Stack()
    {
        canvas = &f.MakeCanvas();
        back = &f.MakeButton(*canvas, "Back", {0, 0}, {400, 200}, backClicks);
        frontPanel = &f.MakePanel(*canvas, "Front Panel");
        front = &f.MakeButton(*frontPanel, "Front", {0, 0}, {400, 200}, frontClicks);
        f.Frames(1);
    }
    CanvasGroup& frontGroup() { return *frontPanel->GetComponent<CanvasGroup>(); }
};

} // namespace

TEST(UiRouting, TheTopmostWidgetThatMayTakeATouchGetsIt)
{
    enum class Clicked
    {
        Front,
        Back,
        Neither
    };
    struct Case
    {
        const char* name;
        std::function<void(Stack&)> setup;
        Clicked expected;
    };
    const Case cases[] = {
        {"topmost widget wins", [](Stack&) {}, Clicked::Front},
        {"hidden group takes nothing",
         [](Stack& s) {
             s.frontGroup().alpha = 0.0f;
             s.frontGroup().interactable = false;
             s.frontGroup().blocksRaycasts = false;
         },
         Clicked::Back},
        {"group that does not block lets the touch through",
         [](Stack& s) { s.frontGroup().blocksRaycasts = false; }, Clicked::Back},
        {"transparent group that still blocks takes the touch", [](Stack& s) { s.frontGroup().alpha = 0.0f; },
         Clicked::Front},
        {"disabled button component takes no click", [](Stack& s) { s.front->SetEnabled(false); },
         Clicked::Neither},
        {"non-interactable button takes no click", [](Stack& s) { s.front->interactable = false; },
         Clicked::Neither},
        {"non-interactable group takes no click", [](Stack& s) { s.frontGroup().interactable = false; },
         Clicked::Neither},
        {"disabled canvas group has no effect",
         [](Stack& s) {
             // Not blocking would let the touch through, as in the case above; disabling the group
             // must take that setting out of play.
             s.frontGroup().blocksRaycasts = false;
             s.frontGroup().SetEnabled(false);
         },
         Clicked::Front},
        {"inactive object takes nothing", [](Stack& s) { s.frontPanel->SetActive(false); }, Clicked::Back},
        {"image that is no raycast target lets the touch through",
         [](Stack& s) { s.front->GetComponent<Image>()->raycastTarget = false; }, Clicked::Back},
        {"a later canvas with a lower sort order lies below",
         [](Stack& s) {
             // This canvas is made after the first one, so a rule based on creation order would
             // put it on top; the sort order of -1 must win.
             auto& under = s.f.MakeCanvas("Under", -1);
             s.frontPanel->transform().SetParent(&under.transform(), false);
         },
         Clicked::Back},
        {"a caption on the button passes its touch to the button",
         [](Stack& s) {
             // The label covers the button but has no Button of its own, so the press has to find
             // the one on its parent.
             auto& label = s.f.scene.CreateGameObject("Label", &s.front->transform());
             label.AddComponent<RectTransform>().Stretch();
             label.AddComponent<Text>().text = "Play";
         },
         Clicked::Front},
    };
    for (const Case& c : cases) {
        // A new Stack for each case keeps setups and click counts from carrying over.
        Stack s;
        c.setup(s);
        s.f.Tap(Stack::kCentre);
        // Neither expects zero from both counters: the front widget swallows the touch, and the
        // back button must not get it instead.
        EXPECT_EQ(s.frontClicks, c.expected == Clicked::Front ? 1 : 0) << c.name;
        EXPECT_EQ(s.backClicks, c.expected == Clicked::Back ? 1 : 0) << c.name;
    }
}

TEST(UiRouting, AClickIsAPressAndAReleaseOverTheSameButton)
{
    UiFixture f;
    auto& canvas = f.MakeCanvas();
    int left = 0, right = 0;
    f.MakeButton(canvas, "Left", {-300, 0}, {200, 200}, left);
    auto& rightButton = f.MakeButton(canvas, "Right", {300, 0}, {200, 200}, right);
    // At scale 1 the left button covers x = 140 to 340 and the right one 740 to 940; the third
    // point is on neither.
    const glm::vec2 onLeft{240, 960}, onRight{840, 960}, onNothing{540, 1500};

    f.Press(onLeft);
    EXPECT_EQ(left, 0) << "a press alone is no click";
    f.Release();
    EXPECT_EQ(left, 1);

    f.Press(onLeft);
    f.Move(onRight);
    f.Release();
    EXPECT_EQ(left, 1) << "released over another button";
    EXPECT_EQ(right, 0) << "pressed elsewhere";

    f.Press(onNothing);
    f.Move(onRight);
    f.Release();
    EXPECT_EQ(right, 0);

    f.Press(onLeft);
    f.Move(onNothing);
    f.Move(onLeft);
    f.Release();
    EXPECT_EQ(left, 2) << "leaving and coming back before the release still clicks";

    // This stroke and the next show that the button must be interactable at both ends: turning it
    // off before the release loses the click, and turning it on after the press does not bring
    // one.
    f.Press(onRight);
    rightButton.interactable = false;
    f.Release();
    EXPECT_EQ(right, 0) << "no longer interactable at the release";

    f.Press(onRight);
    rightButton.interactable = true;
    f.Release();
    EXPECT_EQ(right, 0) << "pressed while it could not be clicked";

    f.Tap(onRight);
    EXPECT_EQ(right, 1);
}

TEST(UiRouting, PointerQueriesTellTheGameWhatTheFingerIsOn)
{
    UiFixture f;
    auto& canvas = f.MakeCanvas();
    int clicks = 0;
    Button& button = f.MakeButton(canvas, "Play", {0, -600}, {300, 150}, clicks);
    auto& banner = f.MakeRect(canvas, "Banner", {0, 800}, {1080, 100});
    banner.AddComponent<Image>();
    // In window pixels the centres are 960 - 600 = 360 and 960 + 800 = 1760; the sand is the bare
    // middle of the window.
    const glm::vec2 onButton{540, 360}, onBanner{540, 1760}, onSand{540, 960};

    f.Press(onSand);
    EXPECT_FALSE(f.ui().IsPointerOverUi());
    EXPECT_FALSE(f.ui().PressBeganOverUi());
    f.Move(onButton);
    EXPECT_TRUE(f.ui().IsPointerOverUi());
    EXPECT_TRUE(f.ui().PointerOverInteractable());
    EXPECT_FALSE(f.ui().PressBeganOverUi()) << "the stroke began on the sand";
    f.Release();
    EXPECT_EQ(clicks, 0);

    f.Press(onBanner);
    EXPECT_TRUE(f.ui().IsPointerOverUi());
    EXPECT_FALSE(f.ui().PointerOverInteractable());
    EXPECT_TRUE(f.ui().PressBeganOverUi());
    // The banner has an Image but no Button: it counts as interface, yet there is nothing to hold
    // pressed.
    EXPECT_EQ(f.ui().pressed(), nullptr);
    f.Release();

    f.Press(onButton);
    EXPECT_EQ(f.ui().pressed(), &button);
    f.Release();
    // The answer belongs to the stroke and ends with its release.
    EXPECT_FALSE(f.ui().PressBeganOverUi());
    EXPECT_EQ(clicks, 1);
}

TEST(UiRouting, ButtonPressFollowsTheClickableRules)
{
    UiFixture f;
    auto& canvas = f.MakeCanvas();
    auto& panel = f.MakePanel(canvas, "Menu");
    int clicks = 0;
    Button& button = f.MakeButton(panel, "Play", {0, 0}, {300, 150}, clicks);
    // Press() clicks without a pointer or a frame and returns whether it did. One click after
    // three calls shows that the two refused ones raise nothing.
    EXPECT_TRUE(button.Press());
    panel.GetComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(button.Press());
    panel.GetComponent<CanvasGroup>()->interactable = true;
    button.SetEnabled(false);
    EXPECT_FALSE(button.Press());
    EXPECT_EQ(clicks, 1);
}
