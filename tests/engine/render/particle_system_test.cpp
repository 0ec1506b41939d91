// Particle systems run in every build, headless included: game code waits on isPlaying, and effects
// are cloned and played from templates.
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/test_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Drives particle systems through whole frames of a real scene and checks what can be read back:
// the particle list, its count and the playing state. Make puts a system on a new object and
// returns a reference, so a test sets rates, bursts, lifetimes and shape before its first Frames
// or Emit. Emission fills the list, lifetimes empty it, and isPlaying follows both, except that
// Stop ends it at once.
struct ParticleFixture : enginetest::SceneFixture
{
    ParticleSystem& Make(bool playOnAwake = true)
    {
        GameObject& go = scene.CreateGameObject("Effect");
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.playOnAwake = playOnAwake;
        return ps;
    }
};

} // namespace

TEST(ParticleSystem, EmissionCountsFollowRateAndBursts)
{
    struct Case
    {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        float seconds;
        int expected;
    };
    // Expected counts are rate times seconds plus the bursts reached: the row with two bursts
    // gives 10 x 1 + 5 + 7 = 22. The last row asks for 5000 and expects the system's own default
    // limit, as no test sets one.
    const Case cases[] = {
        {"rate only, one second", 30.0f, {}, 1.0f, 30},
        {"rate only, half a second", 30.0f, {}, 0.5f, 15},
        {"one burst at the start", 0.0f, {{0.0f, 25}}, 0.2f, 25},
        {"burst not reached yet", 0.0f, {{0.5f, 25}}, 0.4f, 0},
        {"two bursts and a rate", 10.0f, {{0.0f, 5}, {0.3f, 7}}, 1.0f, 22},
        {"cap of max particles", 0.0f, {{0.0f, 5000}}, 0.1f, 1000},
    };
    for (const Case& c : cases) {
        ParticleFixture f;
        ParticleSystem& ps = f.Make();
        ps.rateOverTime = c.rate;
        ps.bursts = c.bursts;
        // Far longer than any case runs, so nothing dies and the live count equals the number
        // emitted.
        ps.startLifetime = 100.0f;
        // Rounded, because a float product just below a whole number would lose a frame in a plain
        // cast.
        f.Frames(static_cast<int>(std::lround(c.seconds * 60.0f)));
        // Frames of 1/60 s accumulate rounding; a count may land one short of the exact product.
        EXPECT_NEAR(ps.particleCount(), c.expected, 1) << c.name;
        EXPECT_TRUE(ps.isPlaying()) << c.name;
    }
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLifetime)
{
    ParticleFixture f;
    ParticleSystem& ps = f.Make();
    ps.rateOverTime = 0.0f;
    ps.bursts = {{0.0f, 40}};
    ps.startLifetime = {0.5f, 1.0f};
    ps.looping = false;
    // Emission is over after 0.2 s, so at 0.47 s only the living particles can keep isPlaying
    // true.
    ps.duration = 0.2f;
    // A burst at time 0 is due in the very first frame.
    f.Frames(1);
    ASSERT_EQ(ps.particleCount(), 40);
    for (const Particle& p : ps.particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
    }
    f.Frames(27); // 0.47 s: none has lived its shortest possible life yet
    EXPECT_EQ(ps.particleCount(), 40);
    EXPECT_TRUE(ps.isPlaying());
    f.Frames(35); // past 1 s every one is gone, and the non-looping system has finished
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystem, LoopingReplaysBurstsEveryCycleAndNonLoopingStopsEmitting)
{
    for (bool looping : {true, false}) {
        ParticleFixture f;
        ParticleSystem& ps = f.Make();
        ps.looping = looping;
        ps.duration = 0.5f;
        ps.rateOverTime = 0.0f;
        ps.bursts = {{0.0f, 3}};
        ps.startLifetime = 100.0f;
        f.Frames(100); // 1.67 s: four cycles began
        // Cycles begin at 0, 0.5, 1.0 and 1.5 s: four bursts of 3 make 12, against 3 for the
        // single cycle.
        EXPECT_EQ(ps.particleCount(), looping ? 12 : 3) << looping;
        EXPECT_EQ(ps.isEmitting(), looping);
        EXPECT_TRUE(ps.isPlaying()) << "live particles keep a system playing";
    }
}

TEST(ParticleSystem, StopEndsEmissionAndClearRemovesParticles)
{
    ParticleFixture f;
    ParticleSystem& ps = f.Make();
    ps.rateOverTime = 60.0f;
    ps.startLifetime = 0.5f;
    f.Frames(10);
    int before = ps.particleCount();
    // Ten frames at 60 per second give about 10 particles; the low bound leaves room for rounding.
    ASSERT_GT(before, 5);
    ps.Stop();
    // An explicit Stop ends isPlaying although particles remain, unlike a system that merely runs
    // out of cycle.
    EXPECT_FALSE(ps.isPlaying());
    f.Frames(5);
    EXPECT_LE(ps.particleCount(), before) << "no new particles after Stop";
    EXPECT_GT(ps.particleCount(), 0) << "live particles finish their lives";
    // With the 5 frames before, 0.75 s have passed since Stop, more than the 0.5 s lifetime.
    f.Frames(40);
    EXPECT_EQ(ps.particleCount(), 0);

    ps.Play();
    f.Frames(10);
    EXPECT_GT(ps.particleCount(), 0);
    // With both flags set the particles go inside the call: no frame runs before the check.
    ps.Stop(true, true);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystem, PlayOnAwakeAndActivation)
{
    ParticleFixture f;
    // Make writes playOnAwake after AddComponent has returned, so the system must read the flag
    // later than that.
    ParticleSystem& idle = f.Make(false);
    idle.rateOverTime = 60.0f;
    f.Frames(10);
    EXPECT_FALSE(idle.isPlaying());
    EXPECT_EQ(idle.particleCount(), 0);
    idle.Play();
    f.Frames(10);
    EXPECT_GT(idle.particleCount(), 0);

    // Deactivating the object removes its particles; activating it plays again when playOnAwake.
    ParticleSystem& awake = f.Make(true);
    awake.rateOverTime = 60.0f;
    f.Frames(10);
    ASSERT_GT(awake.particleCount(), 0);
    awake.gameObject().SetActive(false);
    // No frame runs between SetActive and these checks, so both changes must happen within the
    // call.
    EXPECT_EQ(awake.particleCount(), 0);
    EXPECT_FALSE(awake.isPlaying());
    awake.gameObject().SetActive(true);
    EXPECT_TRUE(awake.isPlaying());
}

TEST(ParticleSystem, PlayReachesChildSystems)
{
    ParticleFixture f;
    ParticleSystem& parent = f.Make(false);
    GameObject& child = f.scene.CreateGameObject("Sparks", &parent.transform());
    auto& sparks = child.AddComponent<ParticleSystem>();
    // Off, so that only the parent's Play can have started the child.
    sparks.playOnAwake = false;
    parent.Play();
    EXPECT_TRUE(sparks.isPlaying());
    parent.Play(); // already playing: the cycle is not restarted
    parent.Stop();
    EXPECT_FALSE(sparks.isPlaying());
}

TEST(ParticleSystem, ShapeGravityAndOverLifeCurves)
{
    ParticleFixture f;
    // Not played on awake, so Emit is the only source and the list holds exactly its 200
    // particles.
    ParticleSystem& ps = f.Make(false);
    ps.transform().SetPosition({10.0f, 0.0f, 0.0f});
    ps.simulationSpace = ParticleSpace::World;
    ps.shape = {ParticleShapeType::Sphere, 2.0f, 0.0f};
    ps.startSpeed = 0.0f;
    ps.startLifetime = 2.0f;
    ps.gravityModifier = 1.0f;
    ps.sizeOverLifetime.keys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    ps.colorOverLifetime.keys = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    ps.startSize = 2.0f;
    ps.Emit(200);
    for (const Particle& p : ps.particles())
        EXPECT_LE(glm::distance(p.position, glm::vec3(10, 0, 0)), 2.0f + 1e-4f);
    std::vector<float> heights;
    for (const Particle& p : ps.particles()) heights.push_back(p.position.y);
    f.Frames(60); // one second of falling from rest: 4.9 m
    // Pairing by index needs the list to keep its order: nothing is added, and nothing dies at 1 s
    // of a 2 s life.
    for (size_t i = 0; i < heights.size(); ++i) {
        const Particle& p = ps.particles()[i];
        // Half of 9.81 x 1² is 4.905. The tolerance covers stepping: adding speed before position
        // over 60 steps gives about 4.99.
        EXPECT_NEAR(heights[i] - p.position.y, 4.905f, 0.15f);
        // Start size 2 times the curve's 0.5 at half life gives 1.
        EXPECT_NEAR(ps.SizeOf(p), 1.0f, 0.02f); // half-way through life
        EXPECT_NEAR(ps.ColorOf(p).a, 0.5f, 0.01f);
    }
}

TEST(ParticleSystem, SameSeedGivesTheSameParticles)
{
    auto run = [] {
        ParticleFixture f;
        // The random state is shared by the whole program, so each run must reset it before
        // anything is emitted.
        Random::InitState(42);
        ParticleSystem& ps = f.Make();
        ps.shape.type = ParticleShapeType::Hemisphere;
        ps.startSpeed = {1.0f, 3.0f};
        ps.rateOverTime = 50.0f;
        f.Frames(30);
        // Returns a copy, since the lambda's deduced type drops the reference; the list outlives
        // the fixture.
        return ps.particles();
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        // Compared exactly: one extra or reordered random draw would show here.
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
    }
}
