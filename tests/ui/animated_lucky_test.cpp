/*
 * Checks how a needle turns the prize zone it touches into an offer, first by calling EnterZone
 * directly and then through a timed swing with 2D contacts. The fixture supplies a +120 reward, an
 * offer text and seven labels. Entering a known zone writes the multiplied reward to the offer,
 * lights one label and turns the others white.
 */
#include "ui/animated_lucky.h"

#include "engine/core/scene.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/test_support.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using Brackwater::AnimatedLucky;

namespace {

constexpr glm::vec4 kWhite{1.0f};

struct NeedleFixture : enginetest::SceneFixture
{
    AnimatedLucky* needle = nullptr;
    std::array<engine::Text*, 7> labels{};

    NeedleFixture()
    {
        engine::GameObject& bar = scene.CreateGameObject("Lucky");
        auto text = [&](const std::string& name) {
            engine::GameObject& go = scene.CreateGameObject(name, &bar.transform());
            go.AddComponent<engine::RectTransform>();
            return &go.AddComponent<engine::Text>();
        };
        engine::GameObject& arrow = scene.CreateGameObject("Needle", &bar.transform());
        arrow.AddComponent<engine::RectTransform>();
        needle = &arrow.AddComponent<AnimatedLucky>();
        needle->oriMoney = text("Reward");
        needle->oriMoney->text = "+120";
        needle->moneyText = text("Offer");
        needle->moneyText->text = "+0";
        // The needle keeps its labels in separate members, so this table lets the loop fill them
        // in order: labels[i] becomes multi_(i+1).
        engine::Ref<engine::Text>* slots[] = {&needle->multi_1, &needle->multi_2, &needle->multi_3,
                                              &needle->multi_4, &needle->multi_5, &needle->multi_6,
                                              &needle->multi_7};
        for (size_t i = 0; i < 7; ++i) {
            labels[i] = text("x" + std::to_string(i + 1));
            // Dark grey is neither white nor a zone colour, so a label that was reset can be told
            // from one never touched.
            labels[i]->color = glm::vec4(0.2f, 0.2f, 0.2f, 1.0f);
            *slots[i] = labels[i];
        }
    }
};

} // namespace

TEST(AnimatedLuckyZones, EachZoneOffersItsFactorAndLightsItsLabel)
{
    struct Case
    {
        const char* tag;
        const char* offer;
        int label;
        glm::vec4 color;
    };
    // Offers are the fixture's 120 times the factor, for example 120 * 4 = 480. Label numbers
    // count from 1, and each of the seven is lit by exactly one tag.
    const Case cases[] = {
        {"get_5x", "+600", 4, {1, 0, 0, 1}},
        {"get_4x", "+480", 3, {0, 1, 1, 1}},
        {"get_3x", "+360", 2, {1, 0.92f, 0.016f, 1}},
        {"get_2x", "+240", 1, {1, 0, 1, 1}},
        {"get_3x_r", "+360", 5, {1, 0.92f, 0.016f, 1}},
        {"get_4x_r", "+480", 6, {0, 1, 1, 1}},
        {"get_2x_r", "+240", 7, {1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case keeps colours and offers from the previous zone out of the
        // check.
        NeedleFixture f;
        EXPECT_TRUE(f.needle->EnterZone(c.tag));
        EXPECT_EQ(f.needle->moneyText->text, c.offer) << c.tag;
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(f.labels[static_cast<size_t>(i - 1)]->color, i == c.label ? c.color : kWhite)
                << c.tag << ", label " << i;
    }
}

TEST(AnimatedLuckyZones, OtherTagsAndUnreadableRewardsChangeNothingTheyShouldNot)
{
    NeedleFixture f;
    EXPECT_FALSE(f.needle->EnterZone("Untagged"));
    EXPECT_FALSE(f.needle->EnterZone("get_6x"));
    EXPECT_EQ(f.needle->moneyText->text, "+0");
    EXPECT_EQ(f.labels[0]->color, glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));

    // The zone is still recognised, so the call returns true, but a reward that is not a number
    // gives nothing to multiply.
    f.needle->oriMoney->text = "lots";
    EXPECT_TRUE(f.needle->EnterZone("get_2x"));
    EXPECT_EQ(f.needle->moneyText->text, "+0") << "the last good offer stays";
}

TEST(AnimatedLuckySwing, TheNeedleSwingsToAndFroAndItsContactsSetTheOffer)
{
    NeedleFixture f;
    engine::Physics2DSystem contacts;
    f.scene.AddSystem(&contacts);
    engine::Transform& arrow = f.needle->transform();
    arrow.SetLocalPosition({-250.0f, 0.0f, 0.0f});
    arrow.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {10.0f, 100.0f};
    auto& needleCollider = arrow.gameObject().AddComponent<engine::BoxCollider2D>();
    needleCollider.isTrigger = true;
    // This is the time for one direction: 30 frames out and 30 back at 60 frames a second.
    f.needle->duration = 0.5f;

    // The zone shares the needle's parent, so their x values compare directly. Its rectangle
    // covers 170 to 230, which the needle reaches only late in the swing from -250 to 250, so the
    // offer is still +0 half way.
    engine::GameObject& zone = f.scene.CreateGameObject("Zone 5x", &arrow.parent()->gameObject().transform());
    zone.tag = "get_5x";
    zone.AddComponent<engine::RectTransform>().sizeDelta = {60.0f, 100.0f};
    zone.transform().SetLocalPosition({200.0f, 0.0f, 0.0f});
    zone.AddComponent<engine::BoxCollider2D>();

    f.Frames(1);  // Start creates the swing, which plays in the same frame
    f.Frames(14); // 0.25 s: half way
    EXPECT_NEAR(arrow.localPosition().x, 0.0f, 40.0f);
    EXPECT_EQ(f.needle->moneyText->text, "+0");
    f.Frames(15); // at the far end, over the zone
    EXPECT_NEAR(arrow.localPosition().x, 250.0f, 1.0f);
    EXPECT_EQ(f.needle->moneyText->text, "+600");
    f.Frames(30); // back at the start
    EXPECT_NEAR(arrow.localPosition().x, -250.0f, 1.0f);
    // The system is a local declared after the fixture and is destroyed first, so it must leave
    // the scene before that happens.
    f.scene.RemoveSystem(&contacts);
}
