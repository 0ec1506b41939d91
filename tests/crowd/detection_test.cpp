// What soldiers meet on the course: gates that multiply or thin the crowd, traps and arrows that
// kill, moving props, and the end of all contacts once the stairs are finished.
#include "crowd_fixture.h"

#include "crowd/arrow.h"
#include "crowd/arrow_shooter.h"
#include "crowd/contact_tags.h"
#include "crowd/prop_mover.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "progress/player_prefs_manager.h"

#include <gtest/gtest.h>

using namespace crowdtest;
using Effect = AmountEffector::Effect;

namespace {

// A row of soldiers across the channel at z, walking forward.
std::vector<engine::Ref<Soldier>> Row(CrowdFixture& f, int count, float z)
{
    std::vector<engine::Ref<Soldier>> row;
    // The x positions start at -3.6 and step by 0.8, so ten soldiers run from -3.6 to 3.6 and are
    // centred on the channel. A shorter row is not centred: two soldiers stand at -3.6 and -2.8.
    for (int i = 0; i < count; ++i)
        row.emplace_back(f.AddSoldier({-3.6f + 0.8f * static_cast<float>(i), -0.5f, z}));
    return row;
}

// The collider of a fresh object with `tag`, to hand to a soldier's contact dispatch.
engine::Collider& Tagged(CrowdFixture& f, const std::string& tag)
{
    // The box sits at height 50 and z 500, far from the soldiers, so the physics reports no
    // contact of its own. The test passes the collider to OnTriggerEnter by hand, which keeps the
    // moment and the number of touches under its control.
    return *f.AddBox("Contact " + tag, tag, {0.0f, 50.0f, 500.0f}, glm::vec3(0.1f))
                .GetComponent<engine::Collider>();
}

} // namespace

TEST(Gates, LabelsShowTheKindAndAmount)
{
    struct Case
    {
        Effect effect;
        int amount;
        const char* label;
    };
    for (auto [effect, amount, label] :
         {Case{Effect::Multiplier, 2, "x2"}, Case{Effect::Subtractor, 10, "-10"}}) {
        CrowdFixture f;
        AmountEffector& gate = f.AddGate(5.0f, effect, amount);
        gate.color = {0.2f, 0.4f, 0.6f, 1.0f};
        gate.multiplierRenderer = &gate.gameObject().AddComponent<engine::SpriteRenderer>();
        gate.multiplierText = &gate.gameObject().AddComponent<engine::TextMesh>();
        // The gate copies its amount and colour to the text and sprite while frames run, so the
        // fields are filled in first and read back after one frame.
        f.Frames(1);
        EXPECT_EQ(gate.multiplierText->text, label);
        EXPECT_EQ(gate.multiplierRenderer->color, gate.color);
    }
}

TEST(Gates, MultiplierOfOneRaisesTheAddedEventAndAddsNone)
{
    CrowdFixture f;
    // Count hands back a reference to a running counter. Keep it as a reference: a plain int would
    // stay at the value it had here.
    int& added = f.Count(f.soldierAdded);
    f.AddSoldier({0.0f, -0.5f, 0.0f});
    f.AddGate(3.0f, Effect::Multiplier, 1);
    f.Seconds(1.5f);
    // A factor of one leaves nobody to add, yet the event still goes out for the touch. Listeners
    // therefore can't take the event as proof that the crowd grew.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(f.SoldierCount(), 1);
}

TEST(Gates, TenSoldiersThroughTwoDoublersMakeFortyClonesAreNotCountedByTheirOwnGate)
{
    CrowdFixture f;
    int& added = f.Count(f.soldierAdded);
    Row(f, 10, 0.0f);
    f.AddGate(3.0f, Effect::Multiplier, 2);
    // The second gate lies far enough on that the count can be read between the two. Ten soldiers
    // raise ten events at the first gate and become 20; those 20 raise 20 more at the second and
    // become 40, which gives 30 events in total.
    f.AddGate(14.0f, Effect::Multiplier, 2);
    f.Seconds(1.2f); // past the first gate only
    EXPECT_EQ(f.SoldierCount(), 20);
    EXPECT_EQ(added, 10) << "one notification per multiplication, not per clone";
    f.Seconds(0.5f); // clones born inside the first gate's trigger have been inside it for steps now
    EXPECT_EQ(f.SoldierCount(), 20);
    f.Seconds(3.0f);
    EXPECT_EQ(f.SoldierCount(), 40);
    EXPECT_EQ(added, 30);
}

// Two doublers whose triggers overlap: a clone born inside both must not be doubled by the other one
// (nor its clones by the first again), or the crowd grows without end.
TEST(Gates, OverlappingDoublersDoubleEachSoldierOncePerGate)
{
    CrowdFixture f;
    f.AddSoldier({0.0f, -0.5f, 0.0f});
    f.AddGate(3.0f, Effect::Multiplier, 2);
    f.AddGate(3.2f, Effect::Multiplier, 2);
    f.Seconds(2.0f);
    // One soldier becomes two at one gate, and both are doubled once by the other, so 2 x 2 = 4.
    // Clones that forgot which gates their original had met would push this number higher.
    EXPECT_EQ(f.SoldierCount(), 4);
}

TEST(Gates, SoldierReenteringAGateIsNotCountedAgain)
{
    CrowdFixture f;
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
    AmountEffector& gate = f.AddGate(3.0f, Effect::Multiplier, 2);
    f.Seconds(1.2f);
    // This has to hold before the soldier is moved back. Otherwise a first walk that fell short of
    // the gate and a second that reached it would also end at two soldiers.
    ASSERT_EQ(f.SoldierCount(), 2);
    // The memory of the gate belongs to the soldier's detection, and it outlasts leaving the
    // trigger. That is what makes the second walk below harmless.
    EXPECT_TRUE(s.soldierDetection->HasTouched(gate));
    s.transform().SetPosition({0.0f, -0.5f, 0.0f}); // back in front of the gate; it walks through again
    f.Seconds(1.2f);
    EXPECT_EQ(f.SoldierCount(), 2);
}

TEST(Gates, SubtractorTakesItsAmountThenVanishes)
{
    struct Case
    {
        int amount;
        int soldiers;
    };
    // Both rows hold more soldiers than the gate takes, so there are survivors to prove that it
    // stops in time: 2 - 1 = 1 and 8 - 5 = 3.
    for (auto [amount, soldiers] : {Case{1, 2}, Case{5, 8}}) {
        CrowdFixture f;
        int& died = f.Count(f.soldierDied);
        Row(f, soldiers, 0.0f);
        AmountEffector& gate = f.AddGate(3.0f, Effect::Subtractor, amount);
        gate.multiplierRenderer = &gate.gameObject().AddComponent<engine::SpriteRenderer>();
        gate.multiplierText = &gate.gameObject().AddComponent<engine::TextMesh>();
        // The Ref turns false once the gate is destroyed, while the plain reference would dangle.
        // The ASSERT on it must come before the reads through `gate` further down.
        engine::Ref<AmountEffector> gateRef(gate);
        // Side by side, the soldiers reach the gate in the same physics step: once its count is spent
        // the gate is off before the next contact is handled.
        f.Seconds(1.2f);
        EXPECT_EQ(died, amount) << amount;
        EXPECT_EQ(f.SoldierCount(), soldiers - amount) << amount;
        ASSERT_TRUE(gateRef) << "removed a second after its last soldier";
        EXPECT_EQ(gate.amount, 0);
        EXPECT_FALSE(gate.collider->enabled());
        EXPECT_FALSE(gate.multiplierRenderer->enabled());
        EXPECT_FALSE(gate.multiplierText->enabled());
        // The spent gate first lingers with its collider, sprite and text switched off, and the
        // object itself goes later. Code holding a gate must expect both stages.
        f.Seconds(1.0f);
        EXPECT_FALSE(gateRef);
    }
}

TEST(Gates, EveryTouchSlowsTheGatesMover)
{
    CrowdFixture f;
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
    // At z 30 the gate is out of the soldier's reach for this short test, so the two touches made
    // by hand are the ones that count.
    AmountEffector& gate = f.AddGate(30.0f, Effect::Multiplier, 2);
    PropMover& mover = gate.gameObject().AddComponent<PropMover>();
    f.Frames(1);
    s.soldierDetection->OnTriggerEnter(*gate.collider);
    EXPECT_EQ(mover.speed, 0.04f);
    // Raising the speed again makes the second touch visible; without it the value would still be
    // 0.04 from the first. The slowing applies to a repeated touch too, while the doubling does
    // not, hence two soldiers at the end.
    mover.speed = 0.5f;
    s.soldierDetection->OnTriggerEnter(*gate.collider); // already counted here
    EXPECT_EQ(mover.speed, 0.04f);
    EXPECT_EQ(f.SoldierCount(), 2);
}

TEST(Gates, SoldierOnTheFinishRunIsNotMultiplied)
{
    CrowdFixture f;
    int& added = f.Count(f.soldierAdded);
    Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
    AmountEffector& gate = f.AddGate(30.0f, Effect::Multiplier, 3);
    f.Frames(1);
    // The state is set directly, without the level's completion event. A factor of 3 would leave
    // three soldiers if the gate still counted.
    s.soldierState = SoldierState::Complete;
    s.soldierDetection->OnTriggerEnter(*gate.collider);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(f.SoldierCount(), 1);
}

TEST(Contacts, EveryDeadlyTagKillsASoldierWithItsSplash)
{
    CrowdFixture f;
    int& died = f.Count(f.soldierDied);
    // One fixture serves all the tags, so deaths add up and the expected number grows by one per
    // tag.
    int expected = 0;
    for (std::string_view tag : ContactTags::kDeadly) {
        Soldier& s = f.AddSoldier({0.0f, -0.5f, 0.0f});
        f.Frames(1);
        engine::Ref<Soldier> soldier(s);
        // Both Refs are taken before the contact, because the soldier is destroyed within that
        // call and `s` can't be read afterwards. The splash must outlive it and be switched on.
        engine::Ref<engine::GameObject> splash = s.splashParticles;
        s.soldierDetection->OnTriggerEnter(Tagged(f, std::string(tag)));
        EXPECT_FALSE(soldier) << tag;
        EXPECT_EQ(died, ++expected) << tag;
        ASSERT_TRUE(splash) << tag;
        EXPECT_TRUE(splash->activeSelf()) << tag;
    }
}

TEST(Contacts, OtherTagsAreIgnored)
{
    CrowdFixture f;
    engine::Ref<Soldier> s(f.AddSoldier({0.0f, -0.5f, 0.0f}));
    f.Frames(1);
    // Some of these come close to tags used elsewhere, such as "water" beside "Water" and "Arrows"
    // beside "Arrow". Matching must respect case and the whole word.
    for (const char* tag : {"Untagged", "water", "get_2x", "shopPartiBg", "Arrows"})
        if (s) s->soldierDetection->OnTriggerEnter(Tagged(f, tag));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->soldierState, SoldierState::Running);
}

TEST(Contacts, NothingCountsOnceTheStairsAreFinished)
{
    CrowdFixture f;
    engine::Ref<Soldier> s(f.AddSoldier({0.0f, -0.5f, 0.0f}));
    AmountEffector& gate = f.AddGate(30.0f, Effect::Multiplier, 3);
    f.Frames(1);
    f.levels->SetStategOver();
    for (const char* tag : {"SpinningSaws", "Water", "Bonus_4", "Bonus_Final"})
        if (s) s->soldierDetection->OnTriggerEnter(Tagged(f, tag));
    ASSERT_TRUE(s);
    s->soldierDetection->OnTriggerEnter(*gate.collider);
    EXPECT_EQ(f.SoldierCount(), 1);
    // "Bonus_4" was among the contacts above, so a stair count other than zero here would mean
    // that it had still been recorded.
    EXPECT_EQ(Brackwater::PlayerPrefsManager::GetStairCount(4), 0);
    // The gate is not even remembered as touched: the contact is dropped before any bookkeeping.
    EXPECT_FALSE(s->soldierDetection->HasTouched(gate));
    EXPECT_NE(s->soldierState, SoldierState::Bonus);
}

TEST(Traps, WalkingIntoATrapKills)
{
    CrowdFixture f;
    int& died = f.Count(f.soldierDied);
    f.AddSoldier({0.0f, -0.5f, 0.0f});
    f.AddBox("Saw", "SpinningSaws", {0.0f, -0.5f, 3.0f}, {2.0f, 2.0f, 0.5f});
    f.Seconds(1.2f);
    EXPECT_EQ(f.SoldierCount(), 0);
    EXPECT_EQ(died, 1);
}

TEST(Traps, ArrowShooterKillsWhatStandsInItsPath)
{
    CrowdFixture f;
    int& died = f.Count(f.soldierDied);
    Soldier& target = f.AddSoldier({0.0f, -0.5f, 4.0f});
    // The target must stay at z 4, the line along which the arrow flies, instead of walking out of
    // its path.
    target.GetComponent<engine::Rigidbody>()->isKinematic = true;
    engine::GameObject& arrowTemplate = f.templates.CreateGameObject("Arrow Template");
    arrowTemplate.AddComponent<engine::BoxCollider>().size = {0.6f, 0.1f, 0.1f};
    arrowTemplate.GetComponent<engine::BoxCollider>()->isTrigger = true;
    engine::GameObject& trap = f.scene.CreateGameObject("Arrow Trap");
    trap.transform().SetPosition({-4.0f, -0.5f, 4.0f});
    trap.transform().SetEulerAngles({0.0f, 90.0f, 0.0f}); // shoots along +X, across the channel
    ArrowShooter& shooter = trap.AddComponent<ArrowShooter>();
    shooter.arrowTemplate = &arrowTemplate;
    // The shot leaves at 0.1 s and covers 10 units per second, so it needs about 0.4 s from x -4
    // to the soldier at x 0, and 0.8 s for its range of 8. The waits below look just after the
    // shot, after the hit and after the range is used up. The interval of 10 s rules out a second
    // arrow.
    shooter.firstDelay = 0.1f;
    shooter.interval = 10.0f;
    shooter.arrowSpeed = 10.0f;
    shooter.range = 8.0f;
    f.Seconds(0.2f);
    ASSERT_EQ(shooter.shots, 1);
    engine::GameObject* arrow = f.scene.Find("Arrow Template(Clone)");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->tag, "Arrow");
    f.Seconds(0.5f);
    EXPECT_EQ(died, 1);
    f.Seconds(0.5f);
    EXPECT_EQ(f.scene.Find("Arrow Template(Clone)"), nullptr) << "gone after its range";
}

TEST(PropMovers, PathEasesOutAndBack)
{
    struct Case
    {
        float phase;
        float fraction;
    };
    // The path repeats every 2 units of phase: out during the first, back during the second, and
    // mirrored for negative values. The easing is 3t² - 2t³, so 0.25 gives 0.1875 - 0.03125 =
    // 0.15625.
    for (auto [phase, fraction] : {Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{1.0f, 1.0f}, Case{1.5f, 0.5f},
                                   Case{2.0f, 0.0f}, Case{0.25f, 0.15625f}, Case{-0.5f, 0.5f}})
        EXPECT_NEAR(PropMover::PathFraction(phase), fraction, 1e-5f) << phase;
}

TEST(PropMovers, LoweringTheSpeedSlowsWithoutAJump)
{
    CrowdFixture f;
    engine::GameObject& prop = f.scene.CreateGameObject("Prop");
    PropMover& mover = prop.AddComponent<PropMover>();
    mover.offset = {4.0f, 0.0f, 0.0f};
    mover.speed = 1.0f;
    f.Seconds(0.25f);
    const float x = prop.transform().position().x;
    EXPECT_GT(x, 0.0f);
    mover.speed = 0.04f;
    f.Frames(1);
    // A position computed as total time times the present speed would fall back almost to the
    // start here, since 0.25 s at speed 1 is far more than the same time at 0.04. The mover has to
    // carry its progress over when the speed changes.
    EXPECT_NEAR(prop.transform().position().x, x, 0.01f);
    EXPECT_GT(prop.transform().position().x, x);
}
