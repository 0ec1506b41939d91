/*
 * Steps small scenes frame by frame and checks what effects and reward props visibly do: emit,
 * end, turn, open, fill. Effects come from the shared library as objects that a test clones into
 * its own SceneFixture before playing them, while props are built straight into the scene under a
 * canvas. Particles and Alive look at a whole clone, since an effect may spread over several
 * particle systems.
 */
#include "content/effect_library.h"
#include "content/reward_props.h"
#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/test_support.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

int Particles(GameObject& go)
{
    int n = 0;
    for (ParticleSystem* ps : go.GetComponentsInChildren<ParticleSystem>(true)) n += ps->particleCount();
    return n;
}

// One living system anywhere in the hierarchy is enough; an effect has ended when none is left.
bool Alive(GameObject& go)
{
    for (ParticleSystem* ps : go.GetComponentsInChildren<ParticleSystem>(true))
        if (ps->IsAlive()) return true;
    return false;
}

} // namespace

TEST(EffectLibrary, EveryEffectEmitsWhenClonedAndTheOneShotsEnd)
{
    EffectLibrary& effects = EffectLibrary::Shared();
    struct Case
    {
        GameObject* effect;
        // What Alive must answer after all 450 frames (90 + 360).
        bool loops;
    };
    const Case cases[] = {{effects.Confetti(), false},  {effects.Firework(), false},
                          {effects.DustCloud(), false}, {effects.StarFlash(), false},
                          {effects.Splash(), false},    {effects.ParticleBackground(), true}};
    // An effect added to ParticleEffects without a row in the table fails here.
    EXPECT_EQ(effects.ParticleEffects().size(), std::size(cases));
    for (const Case& c : cases) {
        ASSERT_NE(c.effect, nullptr);
        enginetest::SceneFixture f;
        ASSERT_NE(c.effect->GetComponent<ParticleSystem>(), nullptr) << c.effect->name;
        GameObject& clone = f.scene.Instantiate(*c.effect);
        int most = 0;
        for (int i = 0; i < 90; ++i) {
            f.Frames(1);
            // The peak is kept because a short burst may be gone again before the 90 frames are
            // over.
            most = std::max(most, Particles(clone));
        }
        EXPECT_GT(most, 0) << c.effect->name << " never emitted";
        f.Frames(60 * 6);
        EXPECT_EQ(Alive(clone), c.loops) << c.effect->name;
    }
}

TEST(EffectLibrary, FireworkPlaysEveryShellFromItsRootAndTheBackdropIsTagged)
{
    enginetest::SceneFixture f;
    GameObject& firework = f.scene.Instantiate(*EffectLibrary::Shared().Firework());
    // Stop and Play are called on the root only, while the shells counted below are its children.
    firework.GetComponent<ParticleSystem>()->Stop(true, true);
    firework.GetComponent<ParticleSystem>()->Play();
    f.Frames(60 * 2);
    int shellsThatBurst = 0;
    for (Transform* child : firework.transform().children())
        if (auto* ps = child->gameObject().GetComponent<ParticleSystem>(); ps && ps->particleCount() > 0)
            ++shellsThatBurst;
    EXPECT_GE(shellsThatBurst, 4);
    EXPECT_EQ(EffectLibrary::Shared().ParticleBackground()->tag, "shopPartiBg");
    // The shop widens the star flash's emission shape on its root system.
    EXPECT_NE(EffectLibrary::Shared().StarFlash()->GetComponent<ParticleSystem>(), nullptr);
}

TEST(EffectLibrary, LightRaysTurnOnTheInterface)
{
    enginetest::SceneFixture f;
    GameObject& rays = f.scene.Instantiate(*EffectLibrary::Shared().LightRays());
    ASSERT_NE(rays.GetComponent<RectTransform>(), nullptr);
    ASSERT_NE(rays.GetComponent<Image>(), nullptr);
    EXPECT_TRUE(rays.GetComponent<Image>()->sprite->texture);
    f.Frames(1);
    glm::quat before = rays.transform().localRotation();
    f.Frames(60);
    // A quaternion and its negative are the same turn, hence the absolute value. The dot is the
    // cosine of half the angle between the two, so a value below 0.9999 means a turn of more than
    // about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(before, rays.transform().localRotation())), 0.9999f);
}

TEST(RewardProps, ChestLidRisesAndTheBossBarFollowsItsValue)
{
    enginetest::SceneFixture f;
    GameObject& canvas = f.scene.CreateGameObject("Canvas");
    canvas.AddComponent<RectTransform>();
    GameObject& chest = RewardProps::Chest(f.scene, &canvas.transform());
    Transform* lid = chest.transform().Find("Lid");
    ASSERT_NE(lid, nullptr);
    f.Frames(1);
    // Taken before the opening plays, so the 30 units are measured from the resting lid.
    float closed = lid->localPosition().y;
    chest.GetComponent<Animator>()->Play("Loot Box Open");
    f.Frames(60);
    EXPECT_GT(lid->localPosition().y, closed + 30.0f);

    GameObject& bar = RewardProps::BossHealthBar(f.scene, &canvas.transform());
    auto* slider = bar.GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    slider->maxValue = 10.0f;
    slider->SetValue(4.0f);
    slider->UpdateVisuals();
    // Value 4 of 10 must put the fill's right anchor at 0.4.
    EXPECT_NEAR(slider->fillRect->anchorMax().x, 0.4f, 1e-5f);
}
