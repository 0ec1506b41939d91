/*
 * Runs small scenes through fixed steps and compares the exact sequence of trigger enter and exit
 * callbacks. TriggerLog components append a line to the shared gEvents list for each callback, and
 * the helpers build gates and walkers that already carry one. Most scenarios are table entries run
 * in a fresh fixture each; two longer ones follow as separate tests. Since the list outlives every
 * fixture, each run has to clear it before building its scene.
 */
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using enginetest::PhysicsFixture;

namespace {

std::vector<std::string> gEvents;

// Each line names the receiver first. A pair with a log on both sides therefore yields two lines,
// one from each point of view.
struct TriggerLog : ComponentOf<TriggerLog>
{
    void OnTriggerEnter(Collider& other) override { gEvents.push_back(name() + " enter " + other.name()); }
    void OnTriggerExit(Collider& other) override { gEvents.push_back(name() + " exit " + other.name()); }
};

// Destroys whatever enters it.
struct Crusher : ComponentOf<Crusher>
{
    // Takes the whole object, not just the collider, and does so while other pairs of the same
    // step may still be waiting to be reported.
    void OnTriggerEnter(Collider& other) override { Destroy(&other.gameObject()); }
};

GameObject& Logged(GameObject& go)
{
    go.AddComponent<TriggerLog>();
    return go;
}

// Places the object on the Z axis in one jump, setting x and y to 0 whatever they were.
void MoveTo(GameObject& go, float z) { go.transform().SetPosition({0, 0, z}); }

struct Case
{
    const char* name;
    std::function<void(PhysicsFixture&)> run;
    std::vector<std::string> expected;
};

// A kinematic unit (solid capsule) that the case moves by setting its transform.
GameObject& Walker(PhysicsFixture& f, const std::string& name, float z, int layer = 0)
{
    Rigidbody& rb = f.Unit(name, {0, 0, z}, layer);
    // Set before any step runs, so gravity never pulls the walker out of the gate.
    rb.isKinematic = true;
    return Logged(rb.gameObject());
}

// Has no Rigidbody, so a pair needs a body on the other side. The box reaches 0.5 either way along
// Z and a walker's capsule 0.25, so the two overlap while their centres are less than 0.75 apart.
GameObject& Gate(PhysicsFixture& f, const std::string& name, float z, int layer = 0)
{
    return Logged(f.Box(name, {0, 0, z}, {2, 2, 1}, layer, true).gameObject());
}

const std::vector<Case>& Cases()
{
    // Built once on the first call. The lambdas receive the fixture as an argument and keep no
    // scene state, so entries do not affect each other.
    static const std::vector<Case> cases = {
        {"EnterOnceStaySilentExitAndEnterAgain",
         [](PhysicsFixture& f) {
             Gate(f, "gate", 0);
             GameObject& w = Walker(f, "walker", -5);
             // Two steps outside the gate first, so the enter that follows comes from the move and
             // not from the starting pose.
             f.Steps(2);
             MoveTo(w, 0);
             f.Steps(4); // stays inside: nothing more
             MoveTo(w, 5);
             f.Steps(3);
             MoveTo(w, 0.2f);
             f.Steps(2);
         },
         {"gate enter walker", "walker enter gate", "gate exit walker", "walker exit gate",
          "gate enter walker", "walker enter gate"}},
        {"DynamicBodyPassesThrough",
         [](PhysicsFixture& f) {
             Gate(f, "gate", 0);
             Rigidbody& rb = f.Unit("runner", {0, 0, -2});
             Logged(rb.gameObject());
             // Without gravity the runner keeps a straight line. It has to travel 2.75 for its
             // back to clear the gate at z = 0.5, which takes 0.55 s at speed 5.
             rb.useGravity = false;
             rb.SetVelocity({0, 0, 5});
             f.Steps(60);
         },
         {"gate enter runner", "runner enter gate", "gate exit runner", "runner exit gate"}},
        {"TouchingWithinTheContactMarginIsNotInside",
         [](PhysicsFixture& f) {
             Gate(f, "gate", 0);                           // z from -0.5
             GameObject& w = Walker(f, "walker", -0.755f); // capsule front at -0.505
             f.Steps(3);
             // A marker in the log: any line before it would mean that the 5 mm gap had been
             // reported as an enter.
             gEvents.push_back("overlap");
             MoveTo(w, -0.74f); // 1 cm of overlap
             f.Steps(1);
         },
         {"overlap", "gate enter walker", "walker enter gate"}},
        {"TriggerMeetsTriggerWhenOneHasABody",
         [](PhysicsFixture& f) {
             Gate(f, "zone", 0);
             Rigidbody& sensor = f.KinematicTrigger("sensor", {0, 0, -5}, 0.5f);
             Logged(sensor.gameObject());
             f.Steps(1);
             MoveTo(sensor.gameObject(), 0);
             f.Steps(2);
         },
         {"zone enter sensor", "sensor enter zone"}},
        {"NothingBetweenCollidersWithoutBodies",
         [](PhysicsFixture& f) {
             Gate(f, "zone", 0);
             // All three shapes overlap and two are triggers, yet none has a body, so the list
             // must stay empty.
             Logged(f.Box("crate", {0, 0, 0}, {1, 1, 1}).gameObject());
             Logged(f.Sphere("bubble", {0, 0, 0.2f}, 0.5f, 0, true).gameObject());
             f.Steps(3);
         },
         {}},
        {"PairsReportInCreationOrder",
         [](PhysicsFixture& f) {
             Gate(f, "gate", 0);
             // The three walkers stand in one spot at first. They are solid to each other, and a
             // pair without a trigger logs nothing.
             GameObject& c = Walker(f, "c", -9);
             GameObject& a = Walker(f, "a", -9);
             GameObject& b = Walker(f, "b", -9);
             f.Steps(1);
             // Moved in the reverse of creation order, so the expected c, a, b cannot come from
             // the order of the moves.
             for (GameObject* go : {&b, &a, &c}) MoveTo(*go, 0);
             f.Steps(1);
         },
         {"gate enter c", "c enter gate", "gate enter a", "a enter gate", "gate enter b", "b enter gate"}},
        {"ObjectDestroyedInACallbackIsNotReportedAgain",
         [](PhysicsFixture& f) {
             Gate(f, "crusher", -0.3f).AddComponent<Crusher>();
             Gate(f, "second", 0.6f);
             GameObject& w = Walker(f, "walker", -5);
             f.Steps(1);
             // The capsule covers z from -0.1 to 0.4, while the crusher ends at 0.2 and the second
             // gate begins at 0.1.
             MoveTo(w, 0.15f); // inside both gates
             f.Steps(3);       // destroyed at the end of the first of these frames: no exits follow
             GameObject& late = Walker(f, "late", -5);
             f.Steps(1);
             MoveTo(late, 1.0f); // inside the second gate only
             f.Steps(1);
         },
         // The crusher's log runs before its Crusher component; the walker's own side and its pair with
         // the second gate are skipped.
         {"crusher enter walker", "second enter late", "late enter second"}},
        {"DisablingAColliderInsideEndsThePairAndEnablingStartsANewOne",
         [](PhysicsFixture& f) {
             Gate(f, "gate", 0);
             GameObject& w = Walker(f, "walker", 0);
             f.Steps(2);
             // Only the collider goes; the object stays active, so both sides still hear the exit.
             w.GetComponent<CapsuleCollider>()->SetEnabled(false);
             f.Steps(2);
             w.GetComponent<CapsuleCollider>()->SetEnabled(true);
             f.Steps(2);
         },
         {"gate enter walker", "walker enter gate", "gate exit walker", "walker exit gate",
          "gate enter walker", "walker enter gate"}},
        {"DeactivatedObjectLeavesAndReturns",
         [](PhysicsFixture& f) {
             Gate(f, "gate", 0);
             GameObject& w = Walker(f, "walker", 0);
             f.Steps(1);
             // Here the walker itself is inactive and hears no exit, so only the gate's line is
             // expected.
             w.SetActive(false);
             f.Steps(1);
             w.SetActive(true);
             f.Steps(1);
         },
         {"gate enter walker", "walker enter gate", "gate exit walker", "gate enter walker",
          "walker enter gate"}},
        {"IgnoredLayersNeverReport",
         [](PhysicsFixture& f) {
             Physics::IgnoreLayerCollision(8, 9);
             Gate(f, "gate", 0, 9);
             Walker(f, "walker", 0, 8);
             // A control on a third layer: it shows that the gate does work and that only the 8
             // and 9 pairing is silenced.
             Walker(f, "other", 0, 10);
             f.Steps(2);
         },
         {"gate enter other", "other enter gate"}},
    };
    return cases;
}

} // namespace

TEST(PhysicsTriggers, Cases)
{
    for (const Case& c : Cases()) {
        gEvents.clear();
        {
            // The inner scope destroys the scene before the comparison. Several cases end with a
            // walker still inside a gate, so an exit logged during teardown would fail them.
            PhysicsFixture f;
            c.run(f);
        }
        EXPECT_EQ(gEvents, c.expected) << c.name;
    }
}

TEST(PhysicsTriggers, ARemovedBodyLeavesNoPairBehind)
{
    // Bodies die inside a trap every few frames while new ones are made; the objects' slots get reused,
    // and every newcomer must still be reported exactly once.
    PhysicsFixture f;
    gEvents.clear();
    Gate(f, "trap", 0).AddComponent<Crusher>();
    for (int i = 0; i < 20; ++i) {
        Walker(f, "w" + std::to_string(i), 0);
        // The first step reports the walker and destroys it. The second runs without it, so a pair
        // left over would show up as an exit.
        f.Steps(2);
    }
    int enters = 0;
    // rfind from position 0 matches only at the start of the line: "trap enter w7" counts, "w7
    // enter trap" does not.
    for (const std::string& e : gEvents) enters += e.rfind("trap enter w", 0) == 0;
    EXPECT_EQ(enters, 20);
    // The trap has no Rigidbody, so every body the world ever held belonged to a walker.
    EXPECT_EQ(f.world.bodyCount(), 0u);
    for (const std::string& e : gEvents) EXPECT_EQ(e.find("exit"), std::string::npos) << e;
}

TEST(PhysicsTriggers, RecruitWhoseCapsuleStopsBeingATriggerKeepsItsPair)
{
    // A standing recruit's capsule is a trigger until a walker touches it; switching it to solid must
    // not report the touching pair a second time.
    PhysicsFixture f;
    gEvents.clear();
    Rigidbody& recruit = f.Unit("recruit", {0, 0, 0});
    recruit.isKinematic = true;
    recruit.GetComponent<CapsuleCollider>()->isTrigger = true;
    Logged(recruit.gameObject());
    Rigidbody& walker = f.KinematicTrigger("walker", {0, 0, 0.3f}, 0.5f);
    Logged(walker.gameObject());
    f.Steps(2);
    // The walker's sphere is still a trigger, so the pair remains a trigger pair and has no reason
    // to end or start again.
    recruit.GetComponent<CapsuleCollider>()->isTrigger = false;
    f.Steps(3);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"recruit enter walker", "walker enter recruit"}));
}
