// The stroke the hint's hand draws: dots every `spacing` along the fingertip's path while the finger
// presses, none while it is lifted, fading from the newest to the oldest and gone after `lifetime`;
// hiding the hand clears it.
#include "engine/test_support.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/drag_trail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct TrailFixture : enginetest::SceneFixture
{
    engine::Ref<DragTrail> trail;
    engine::Ref<engine::Transform> hand;

    TrailFixture()
    {
        engine::GameObject& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& trailObject = scene.CreateGameObject("Drag Trail", &canvas.transform());
        trailObject.AddComponent<engine::RectTransform>().sizeDelta = {0.0f, 0.0f};
        trailObject.transform().SetLocalPosition({200.0f, 300.0f, 0.0f});
        DragTrail& t = trailObject.AddComponent<DragTrail>();
        for (int i = 0; i < 12; ++i) {
            engine::GameObject& dot = scene.CreateGameObject("Dot", &trailObject.transform());
            dot.AddComponent<engine::RectTransform>().sizeDelta = {10.0f, 10.0f};
            t.dots.emplace_back(&dot.AddComponent<engine::Image>());
            dot.SetActive(false);
        }
        // A sibling at the same place, as the screens build it.
        engine::GameObject& handObject = scene.CreateGameObject("Hand", &canvas.transform());
        handObject.AddComponent<engine::RectTransform>().sizeDelta = {100.0f, 100.0f};
        handObject.transform().SetLocalPosition({200.0f, 300.0f, 0.0f});
        t.hand = &handObject.transform();
        t.fingertip = {0.0f, 40.0f};
        t.spacing = 20.0f;
        t.lifetime = 1.0f;
        trail = &t;
        hand = &handObject.transform();
    }

    // The hand `x` units right of where it started, pressed (scale 0.9) or lifted (1).
    void HandAt(float x, bool pressed)
    {
        hand->SetLocalPosition({200.0f + x, 300.0f, 0.0f});
        const float s = pressed ? 0.9f : 1.0f;
        hand->SetLocalScale({s, s, 1.0f});
        Frames(1);
    }

    // Shown dots in the trail's space, oldest (faintest) first.
    std::vector<engine::Image*> Shown() const
    {
        std::vector<engine::Image*> shown;
        for (auto& dot : trail->dots)
            if (dot->gameObject().activeSelf()) shown.push_back(dot.get());
        std::sort(shown.begin(), shown.end(),
                  [](engine::Image* a, engine::Image* b) { return a->color.a < b->color.a; });
        return shown;
    }
};

TEST(DragTrail, DotsFollowThePressedFingertipEvenlySpacedAndNoneWhileLifted)
{
    TrailFixture f;
    for (int i = 0; i <= 10; ++i) f.HandAt(10.0f * static_cast<float>(i), false);
    EXPECT_EQ(f.trail->shownDots(), 0) << "a lifted finger draws nothing";

    // Pressed, moving right 100 units, 7 units a frame (not a multiple of the spacing).
    for (int i = 0; i <= 14; ++i) f.HandAt(100.0f + 7.0f * static_cast<float>(i), true);
    const std::vector<engine::Image*> dots = f.Shown();
    ASSERT_EQ(dots.size(), 5u) << "a dot where the finger went down and every 20 units of its 98";
    for (size_t i = 0; i < dots.size(); ++i) {
        const glm::vec3 p = dots[i]->transform().localPosition();
        // The fingertip of a hand at scale 0.9 sits 36 units above its centre.
        EXPECT_NEAR(p.y, 36.0f, 1e-3f) << i;
        EXPECT_NEAR(p.x, 100.0f + 20.0f * static_cast<float>(i), 1e-3f) << i;
    }
    EXPECT_LT(dots.front()->color.a, dots.back()->color.a) << "the tail is fainter than the head";
    EXPECT_LT(dots.front()->transform().localScale().x, dots.back()->transform().localScale().x);

    // Lifted and still: the stroke fades away within its lifetime and draws no more.
    for (int i = 0; i < 70; ++i) f.HandAt(200.0f, false);
    EXPECT_EQ(f.trail->shownDots(), 0);
}

TEST(DragTrail, ReusesTheOldestDotsAndClearsWhenTheHandHides)
{
    TrailFixture f;
    // 400 units pressed: more dots than the pool holds, so the oldest are moved to the head.
    for (int i = 0; i <= 40; ++i) f.HandAt(10.0f * static_cast<float>(i), true);
    const std::vector<engine::Image*> dots = f.Shown();
    ASSERT_EQ(dots.size(), f.trail->dots.size());
    EXPECT_NEAR(dots.back()->transform().localPosition().x, 400.0f, 1e-3f) << "the newest at the finger";
    EXPECT_NEAR(dots.front()->transform().localPosition().x, 400.0f - 20.0f * 11.0f, 1e-3f);

    f.hand->gameObject().SetActive(false);
    f.Frames(1);
    EXPECT_EQ(f.trail->shownDots(), 0) << "no stroke without the hand";
}

} // namespace
