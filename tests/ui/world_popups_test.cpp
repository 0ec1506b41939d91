// The course answers what the crowd does: a running "+N" over a multiplier and "–N" in red over a
// subtractor as soldiers pass, a gate's panel flashing on each touch, a small "+1" where a recruit
// joins, each pop fading away after a moment.
#include "../crowd/crowd_fixture.h"

#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/world_popups.h"

#include <gtest/gtest.h>

using namespace crowdtest;
using Effect = AmountEffector::Effect;

namespace {

// A crowd scene with a pop layer stretched over a canvas. Tests place soldiers and gates first,
// then step time and read what the layer shows.
struct PopFixture : CrowdFixture
{
    engine::Ref<WorldPopups> popups;

    PopFixture()
    {
        engine::GameObject& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& layer = scene.CreateGameObject("Pops", &canvas.transform());
        layer.AddComponent<engine::RectTransform>().Stretch();
        WorldPopups& p = layer.AddComponent<WorldPopups>();
        p.camera = camera;
        popups = &p;
    }
    void Row(int count, float z)
    {
        // Spacing is 0.8 from x = -3.6, so ten soldiers end at 3.6, centred on zero, while five
        // end at -0.4 and fill only the left half.
        for (int i = 0; i < count; ++i) AddSoldier({-3.6f + 0.8f * static_cast<float>(i), -0.5f, z});
    }
    std::vector<std::string> Texts() const
    {
        // The strings are copied out, so the result stays valid after later frames change or
        // remove the pops.
        std::vector<std::string> out;
        for (const engine::Text* t : popups->Shown()) out.push_back(t->text);
        return out;
    }
};

} // namespace

TEST(WorldPopups, GatesCountWhatTheCrowdGainedOrLostInOnePop)
{
    struct Case
    {
        const char* name;
        Effect effect;
        int amount, soldiers;
        const char* shown;
        glm::vec4 color;
    };
    // Ten soldiers through a x3 become 30, a gain of 20. The loss is written with an en dash
    // (U+2013), so a plain hyphen would not match.
    const Case cases[] = {
        {"ten through a x3", Effect::Multiplier, 3, 10, "+20", WorldPopups::kGainColor},
        {"five into a -3", Effect::Subtractor, 3, 5, "\u20133", WorldPopups::kLossColor},
    };
    for (const Case& c : cases) {
        PopFixture f;
        f.Row(c.soldiers, 0.0f);
        f.AddGate(3.0f, c.effect, c.amount);
        f.Seconds(1.2f);
        // Comparing the whole list also proves the touches merged into one pop. It must be an
        // ASSERT, because the next lines index the first element.
        ASSERT_EQ(f.Texts(), std::vector<std::string>{c.shown}) << c.name;
        EXPECT_EQ(f.popups->Shown()[0]->color.r, c.color.r) << c.name;
        EXPECT_EQ(f.popups->Shown()[0]->color.g, c.color.g) << c.name;
        f.Seconds(WorldPopups::kHoldSeconds + WorldPopups::kFadeSeconds + 0.1f);
        EXPECT_TRUE(f.Texts().empty()) << c.name << ": the pop fades and goes";
    }
}

TEST(WorldPopups, ARecruitJoiningPopsOne)
{
    PopFixture f;
    f.AddSoldier({0.0f, -0.5f, 0.0f});
    f.AddSoldier({0.0f, -0.5f, 3.0f}, true);
    f.Seconds(1.0f);
    ASSERT_EQ(f.SoldierCount(), 2) << "the recruit joined";
    EXPECT_EQ(f.Texts(), std::vector<std::string>{"+1"});
}

TEST(Gates, PanelFlashesOnATouchAndReturnsToItsColour)
{
    PopFixture f;
    AmountEffector& gate = f.AddGate(3.0f, Effect::Multiplier, 2);
    gate.color = {0.2f, 0.4f, 0.6f, 1.0f};
    gate.multiplierRenderer = &gate.gameObject().AddComponent<engine::SpriteRenderer>();
    f.AddSoldier({0.0f, -0.5f, 0.0f});
    int gained = 0;
    // The event is static, so it is not tied to this gate. The handle is declared after the
    // counter and so destroyed before it, while the captured reference is still valid.
    auto subscription = AmountEffector::onPassed.Subscribe([&](AmountEffector&, int n) { gained += n; });
    // Stepping single frames stops right at the first touch, before the flash can fade; the
    // 120-frame cap turns a missed gate into a failure instead of a hang.
    for (int frame = 0; frame < 120 && gained == 0; ++frame) f.Frames(1);
    ASSERT_EQ(gained, 1) << "a x2 gains one soldier per soldier";
    // Red starts at 0.2, so it must exceed 0.4 here.
    EXPECT_GT(gate.multiplierRenderer->color.r, gate.color.r + 0.2f) << "lit up";
    f.Seconds(AmountEffector::kFlashSeconds + 0.1f);
    EXPECT_EQ(gate.multiplierRenderer->color, gate.color);
}
