/*
 * Checks 2D trigger contacts between widgets on a canvas, then the swept overlap function beneath
 * such contacts on bare shapes. Bar builds the scene, registers the physics system with it and
 * gives the needle and each zone a ContactLog that writes tags into vectors owned by Bar. The
 * tests move the needle by tween or by hand, run frames and compare the tags in order. Exits are
 * not recorded; they show only when a later entry is reported again.
 */
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/test_support.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes down the tag of every collider its object starts touching.
struct ContactLog : ComponentOf<ContactLog>
{
    // Not owned, and used without a null check: it must be set before the first contact.
    std::vector<std::string>* entered = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override { entered->push_back(other.gameObject().tag); }
};

// A multiplier bar: zones side by side along x, and a thin needle that starts left of them.
struct Bar
{
    enginetest::SceneFixture f;
    Physics2DSystem physics;
    GameObject* canvas;
    GameObject* needle;
    std::vector<std::string> needleEntered;
    std::vector<std::string> zonesEntered;

    explicit Bar(const std::vector<std::string>& tags, float zoneWidth = 100.0f)
    {
        Screen::SetSize(1080, 1920);
        f.scene.AddSystem(&physics);
        canvas = &f.scene.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        // Centres the row on x = 0. Three zones of 100 start at -150 + 50 = -100 and continue at 0
        // and 100, so neighbours share an edge without overlapping.
        float x = -zoneWidth * static_cast<float>(tags.size()) / 2.0f + zoneWidth / 2.0f;
        for (const std::string& tag : tags) {
            auto& zone = Widget(tag, {x, 0}, {zoneWidth, 60});
            zone.tag = tag;
            zone.AddComponent<BoxCollider2D>().isTrigger = true;
            zone.AddComponent<ContactLog>().entered = &zonesEntered;
            x += zoneWidth;
        }
        // The centre is 30 left of the bar and the needle is 8 wide, which leaves a gap of 26 and
        // no contact at the start.
        needle =
            &Widget("Needle", {-zoneWidth * static_cast<float>(tags.size()) / 2.0f - 30.0f, 0}, {8, 100});
        needle->tag = "needle";
        needle->AddComponent<BoxCollider2D>().isTrigger = true;
        needle->AddComponent<ContactLog>().entered = &needleEntered;
    }
    // The scene holds a pointer to physics, and physics is destroyed before f because it is
    // declared later. It has to be unregistered here, while both still exist.
    ~Bar() { f.scene.RemoveSystem(&physics); }
    // Parents to the canvas, so the canvas pointer must be set before the first call.
    GameObject& Widget(const std::string& name, glm::vec2 pos, glm::vec2 size)
    {
        auto& go = f.scene.CreateGameObject(name, &canvas->transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return go;
    }
};

} // namespace

TEST(Trigger2D, ANeedleTweenedAcrossThreeZonesEntersThemOneAfterAnother)
{
    // At 60 frames a second the slow sweep stays a while in each zone; the fast one crosses a zone
    // between two physics steps.
    for (float seconds : {1.0f, 0.05f}) {
        Bar bar({"get_2x", "get_3x", "get_4x"});
        bar.f.Frames(2);
        EXPECT_TRUE(bar.needleEntered.empty());
        // From -180 to 250 is 430 units. In 1 s that is about 7 per frame; in 0.05 s it is about
        // 143, more than a zone's width, so only a swept test can find every zone, and in the
        // right order.
        TweenLocalX(bar.needle->transform(), 250.0f, seconds).SetEase(Ease::Linear);
        bar.f.Frames(90);
        EXPECT_EQ(bar.needleEntered, (std::vector<std::string>{"get_2x", "get_3x", "get_4x"}))
            << seconds << " s";
        // Each zone meets the needle once and never its neighbour, though all are triggers
        // standing edge to edge.
        EXPECT_EQ(bar.zonesEntered, (std::vector<std::string>{"needle", "needle", "needle"}))
            << seconds << " s";
    }
}

TEST(Trigger2D, EachEntryIsReportedOnceAndAgainAfterLeaving)
{
    Bar bar({"get_2x", "get_5x"});
    // Swing to the far end and back, as the needle does in yoyo loops.
    TweenLocalX(bar.needle->transform(), 150.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    bar.f.Frames(90);
    // Out past the 5x zone and back: it enters 5x a second time before 2x.
    EXPECT_EQ(bar.needleEntered, (std::vector<std::string>{"get_2x", "get_5x", "get_5x", "get_2x"}));

    // Standing still inside a zone reports nothing more; switching the needle off and on enters again.
    bar.needleEntered.clear();
    bar.needle->transform().SetLocalPosition({-50, 0, 0});
    bar.f.Frames(3);
    // The first 3 frames give time for the entry, and these 30 would expose a contact reported
    // again while nothing moves.
    bar.f.Frames(30);
    ASSERT_EQ(bar.needleEntered.size(), 1u);
    bar.needle->SetActive(false);
    bar.f.Frames(3);
    bar.needle->SetActive(true);
    bar.f.Frames(3);
    EXPECT_EQ(bar.needleEntered, (std::vector<std::string>{"get_2x", "get_2x"}));
}

TEST(Trigger2D, PairsNeedATriggerAndReachEveryEnabledComponent)
{
    Bar bar({"get_2x"});
    bar.needle->GetComponent<BoxCollider2D>()->isTrigger = false;
    bar.f.scene.FindObjectOfType<BoxCollider2D>()->isTrigger = false; // the zone
    bar.needle->transform().SetLocalPosition({0, 0, 0});
    bar.f.Frames(3);
    EXPECT_TRUE(bar.needleEntered.empty()) << "two solid colliders";
    // Two solid colliders are not even tracked as a contact, besides being silent.
    EXPECT_EQ(bar.physics.contactCount(), 0u);

    // The zone stays solid: one trigger in the pair is enough. The needle already stands inside,
    // so the entry must come from the flag alone, without a move.
    bar.needle->GetComponent<BoxCollider2D>()->isTrigger = true;
    std::vector<std::string> second;
    auto& extra = bar.needle->AddComponent<ContactLog>();
    extra.entered = &second;
    auto& off = bar.needle->AddComponent<ContactLog>();
    std::vector<std::string> never;
    // Set even though the component is disabled, so a call delivered by mistake would be recorded
    // and fail the check below.
    off.entered = &never;
    off.SetEnabled(false);
    bar.f.Frames(3);
    EXPECT_EQ(bar.needleEntered, std::vector<std::string>{"get_2x"});
    EXPECT_EQ(second, std::vector<std::string>{"get_2x"});
    EXPECT_TRUE(never.empty());
    // Contacts count pairs of colliders, not listeners: three logs on the needle still make one.
    EXPECT_EQ(bar.physics.contactCount(), 1u);
}

TEST(Shape2D, SweptContactFindsTheFirstMomentOfOverlap)
{
    struct Case
    {
        const char* what;
        // Positions are those at the end of the move, and box sizes are half extents. In the first
        // case the box ends at 10 after moving 20, so it starts at -10; the edges meet with its
        // centre at -2, after 8 of 20, which gives 0.4.
        Shape2D a;
        glm::vec2 moveA;
        Shape2D b;
        glm::vec2 moveB;
        // Times are fractions of the move from 0 to 1, so a negative value is free to mean that no
        // overlap is found.
        float expected; // < 0: never
    };
    // In the last case the circle starts at y = -10, 0.5 beside the corner at (2, -2). It touches
    // when its centre is sqrt(1 - 0.25) = 0.866 below the corner, at y = -2.866, after 7.134 of
    // 20.
    const Case cases[] = {
        {"box passes through a box",
         Shape2D::Box({10, 0}, {1, 1}),
         {20, 0},
         Shape2D::Box({0, 0}, {1, 1}),
         {0, 0},
         0.4f},
        {"boxes that only touch",
         Shape2D::Box({2, 0}, {1, 1}),
         {0, 0},
         Shape2D::Box({0, 0}, {1, 1}),
         {0, 0},
         -1},
        {"box overlapping from the start",
         Shape2D::Box({1, 0}, {1, 1}),
         {0, 0},
         Shape2D::Box({0, 0}, {1, 1}),
         {0, 0},
         0.0f},
        {"both move towards each other",
         Shape2D::Box({-3, 0}, {1, 1}),
         {2, 0},
         Shape2D::Box({3, 0}, {1, 1}),
         {-2, 0},
         -1},
        {"circle sweeps into a circle",
         Shape2D::Circle({5, 0}, 1),
         {10, 0},
         Shape2D::Circle({0, 0}, 1),
         {0, 0},
         0.3f},
        {"circle misses a box corner",
         Shape2D::Circle({3, 3}, 1),
         {0, 0},
         Shape2D::Box({0, 0}, {2, 2}),
         {0, 0},
         -1},
        // Passing 0.5 beside the box, the circle first meets its rounded corner, before the side.
        {"circle grazes a box corner first",
         Shape2D::Box({0, 0}, {2, 2}),
         {0, 0},
         Shape2D::Circle({2.5f, 10}, 1),
         {0, 20},
         0.3566987f},
    };
    for (const Case& c : cases) {
        auto t = FirstOverlapTime(c.a, c.moveA, c.b, c.moveB);
        if (c.expected < 0) {
            EXPECT_FALSE(t.has_value()) << c.what;
        } else {
            // Fatal, because the next line dereferences the optional.
            ASSERT_TRUE(t.has_value()) << c.what;
            EXPECT_NEAR(*t, c.expected, 1e-4f) << c.what;
        }
    }
}
