/*
 * Assembles the effect templates in code: each builder creates a root in the templates scene,
 * configures its particle systems or interface components, and returns the root for the library to
 * remember. The first call to Shared runs all the builders, and later calls only hand out the
 * stored pointers. One-shot effects start from a common base that emits nothing until bursts or a
 * rate are added, while the shop background loops and the light rays are a turning image. Textures
 * come from ArtLibrary, so building the library also draws on that one.
 */
#include "content/effect_library.h"

#include "content/art_library.h"
#include "content/prop_animations.h"
#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

using engine::GameObject;
using engine::ParticleShapeType;
using engine::ParticleSpace;
using engine::ParticleSystem;

namespace {

// Fades in quickly and out towards the end of each particle's life.
engine::ParticleGradient FadeOut(float holdUntil = 0.6f)
{
    // The keys stay white and only alpha changes: it is full from birth until holdUntil, a
    // fraction of the particle's life, and reaches zero at death. With 0.8 a particle that lives 3
    // seconds starts fading at 2.4.
    return {{{0.0f, {1, 1, 1, 1}}, {holdUntil, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}}};
}

// Adds a system that emits nothing yet: the rate is zero and there is no loop, so the caller must
// supply bursts or set a rate afterwards. The returned reference is the component itself, to be
// configured in place.
ParticleSystem& OneShot(GameObject& go, float duration)
{
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.duration = duration;
    ps.looping = false;
    ps.rateOverTime = 0.0f;
    return ps;
}

// Extra systems go on children because the root already carries one; being below the root, they
// are cloned and played with it.
GameObject& Layer(engine::Scene& s, const char* name, GameObject& parent, glm::vec3 at = glm::vec3(0.0f))
{
    GameObject& go = s.CreateGameObject(name, &parent.transform());
    go.transform().SetLocalPosition(at);
    return go;
}

GameObject& BuildConfetti(engine::Scene& s)
{
    GameObject& root = s.CreateGameObject("Confetti");
    auto& cards = OneShot(root, 2.0f);
    // The second burst leaves at 0.25 s and its cards live up to 3.6 s, so the last may vanish
    // about 3.85 s after the start, well past the 2 s duration. A clone removed when emission ends
    // would take falling cards with it.
    cards.bursts = {{0.0f, 70}, {0.25f, 30}};
    cards.startLifetime = {2.6f, 3.6f};
    cards.startSpeed = {9.0f, 14.0f};
    cards.startSize = {0.16f, 0.26f};
    cards.gravityModifier = 0.32f;
    cards.shape = {ParticleShapeType::Cone, 0.4f, 28.0f};
    // World space leaves cards already in the air where they are if the emitter moves.
    cards.simulationSpace = ParticleSpace::World;
    cards.randomRotation = true;
    cards.spinSpeed = {200.0f, 620.0f};
    cards.startColors = {{1.0f, 0.25f, 0.35f, 1}, {1.0f, 0.82f, 0.15f, 1}, {0.25f, 0.85f, 0.4f, 1},
                         {0.3f, 0.55f, 1.0f, 1},  {0.8f, 0.4f, 1.0f, 1},   {1.0f, 0.55f, 0.15f, 1}};
    cards.renderMode = engine::ParticleRenderMode::Mesh;
    cards.mesh = engine::Primitives::Quad({1.0f, 0.6f});
    auto paper = std::make_shared<engine::Material>();
    paper->name = "Confetti Paper";
    // Tumbling cards turn their backs to the camera; with one-sided paper they would blink out at
    // each half turn.
    paper->doubleSided = true;
    cards.material = paper;
    cards.colorOverLifetime = FadeOut(0.8f);

    // Glittering streamers shot along with the cards.
    auto& glitter = OneShot(Layer(s, "Glitter", root), 1.0f);
    glitter.bursts = {{0.0f, 40}};
    glitter.startLifetime = {1.2f, 2.0f};
    glitter.startSpeed = {7.0f, 12.0f};
    glitter.startSize = {0.12f, 0.22f};
    glitter.gravityModifier = 0.4f;
    glitter.shape = {ParticleShapeType::Cone, 0.3f, 22.0f};
    glitter.simulationSpace = ParticleSpace::World;
    glitter.startColors = {{1.0f, 0.95f, 0.6f, 1}, {1, 1, 1, 1}};
    glitter.material = engine::UnlitBlended("Confetti Glitter", ArtLibrary::Shared().Sparkle());
    glitter.colorOverLifetime = FadeOut(0.5f);
    return root;
}

GameObject& BuildFirework(engine::Scene& s)
{
    GameObject& root = s.CreateGameObject("Firework");
    struct Shell
    {
        glm::vec3 at;
        float time;
        glm::vec4 color;
    };
    // Deep colours: the sparks must stand out against a pale sky.
    const Shell shells[] = {{{0.0f, 6.0f, 0.0f}, 0.0f, {1.0f, 0.2f, 0.45f, 1}},
                            {{-6.0f, 4.0f, 2.0f}, 0.35f, {0.5f, 0.25f, 1.0f, 1}},
                            {{6.0f, 5.0f, 1.0f}, 0.65f, {0.1f, 0.5f, 1.0f, 1}},
                            {{-2.5f, 9.0f, 3.0f}, 0.95f, {1.0f, 0.5f, 0.05f, 1}},
                            {{3.0f, 8.5f, -1.0f}, 1.25f, {0.15f, 0.75f, 0.3f, 1}}};
    auto sparks = engine::UnlitBlended("Firework Spark", ArtLibrary::Shared().SoftDot());
    // Sets up one shell's system. All five shells start their clocks together, and the burst time
    // alone staggers them, so the 2 s duration has to stay above the latest time, 1.25.
    auto configure = [&](ParticleSystem& ps, const Shell& shell) {
        ps.duration = 2.0f;
        ps.looping = false;
        ps.rateOverTime = 0.0f;
        ps.bursts = {{shell.time, 90}};
        ps.startLifetime = {1.2f, 1.8f};
        ps.startSpeed = {5.5f, 7.5f};
        ps.startSize = {0.5f, 0.8f};
        ps.gravityModifier = 0.18f;
        ps.shape = {ParticleShapeType::Sphere, 0.2f, 0.0f};
        ps.simulationSpace = ParticleSpace::World;
        // The shell's colour is listed twice beside one copy mixed halfway to white, which keeps
        // the pale sparks in the minority.
        ps.startColors = {shell.color, shell.color, glm::mix(shell.color, glm::vec4(1.0f), 0.5f)};
        ps.material = sparks;
        ps.colorOverLifetime = FadeOut(0.45f);
        ps.sizeOverLifetime.keys = {{0.0f, 1.0f}, {1.0f, 0.3f}};
    };
    // The root launches the rockets; each shell bursts where it is placed above it. Playing the
    // root plays them all.
    auto& rockets = OneShot(root, 1.3f);
    // Rockets leave 0.3 s ahead of their shell: the one at 0.95 gets its rockets at 0.65. The
    // first shell bursts at 0, so its time is clamped from -0.3 to 0 and rockets and sparks start
    // together. The last launch, at 0.95, fits within the 1.3 s duration.
    for (const Shell& shell : shells) rockets.bursts.push_back({std::max(0.0f, shell.time - 0.3f), 3});
    rockets.startLifetime = {0.3f, 0.4f};
    // At these speeds and lifetimes a rocket covers roughly 14 * 0.3 = 4.2 to 18 * 0.4 = 7.2 units
    // before it goes out.
    rockets.startSpeed = {14.0f, 18.0f};
    rockets.startSize = {0.2f, 0.3f};
    rockets.shape = {ParticleShapeType::Cone, 1.5f, 20.0f};
    rockets.simulationSpace = ParticleSpace::World;
    rockets.startColor = {1.0f, 0.85f, 0.5f, 1.0f};
    rockets.material = sparks;
    rockets.colorOverLifetime = FadeOut(0.5f);
    for (const Shell& shell : shells)
        configure(Layer(s, "Shell", root, shell.at).AddComponent<ParticleSystem>(), shell);
    GameObject& flash = Layer(s, "Flash", root, shells[0].at);
    auto& glow = OneShot(flash, 1.6f);
    // One glow per shell, timed with its burst but not placed on it: the emitter sits at the first
    // shell and scatters the glows within a radius of 7. The 1.6 s duration has to outlast the
    // latest shell.
    for (const Shell& shell : shells) glow.bursts.push_back({shell.time, 1});
    glow.startLifetime = 0.35f;
    glow.startSpeed = 0.0f;
    glow.startSize = 5.0f;
    glow.shape = {ParticleShapeType::Sphere, 7.0f, 0.0f};
    glow.simulationSpace = ParticleSpace::World;
    glow.startColor = {1.0f, 0.95f, 0.8f, 0.55f};
    glow.material = sparks;
    glow.colorOverLifetime = FadeOut(0.2f);
    return root;
}

GameObject& BuildDustCloud(engine::Scene& s)
{
    GameObject& root = s.CreateGameObject("Dust Cloud");
    auto& puffs = OneShot(root, 0.5f);
    puffs.bursts = {{0.0f, 14}};
    // Overrides the zero rate from OneShot, so dust keeps coming after the burst: 14 puffs at once
    // plus about 24 * 0.5 = 12 more.
    puffs.rateOverTime = 24.0f;
    puffs.startLifetime = {0.7f, 1.1f};
    puffs.startSpeed = {1.2f, 2.6f};
    puffs.startSize = {0.7f, 1.3f};
    // Slightly negative gravity lets the puffs drift upwards while they grow.
    puffs.gravityModifier = -0.02f;
    puffs.shape = {ParticleShapeType::Cone, 1.2f, 75.0f};
    puffs.simulationSpace = ParticleSpace::World;
    puffs.startColors = {{0.93f, 0.82f, 0.6f, 0.9f}, {0.86f, 0.74f, 0.52f, 0.9f}};
    puffs.material = engine::UnlitBlended("Dust Puff", ArtLibrary::Shared().Puff());
    puffs.colorOverLifetime = FadeOut(0.35f);
    puffs.sizeOverLifetime.keys = {{0.0f, 0.6f}, {1.0f, 1.8f}};
    return root;
}

GameObject& BuildStarFlash(engine::Scene& s)
{
    GameObject& root = s.CreateGameObject("Star Flash");
    auto& stars = OneShot(root, 0.3f);
    stars.bursts = {{0.0f, 14}};
    stars.startLifetime = {0.35f, 0.6f};
    stars.startSpeed = {2.0f, 3.5f};
    stars.startSize = {0.14f, 0.28f};
    stars.shape = {ParticleShapeType::Sphere, 0.5f, 0.0f};
    // Local space carries the stars along with the object the effect is attached to, unlike the
    // world-space effects that stay where they were emitted.
    stars.simulationSpace = ParticleSpace::Local;
    stars.startColors = {{1.0f, 0.9f, 0.3f, 1}, {1, 1, 1, 1}, {1.0f, 0.7f, 0.2f, 1}};
    stars.material = engine::UnlitBlended("Star", ArtLibrary::Shared().StarParticle());
    stars.colorOverLifetime = FadeOut(0.5f);
    stars.sizeOverLifetime.keys = {{0.0f, 0.4f}, {0.25f, 1.0f}, {1.0f, 0.2f}};

    auto& flash = OneShot(Layer(s, "Flash", root, {0.0f, 0.5f, 0.0f}), 0.2f);
    flash.bursts = {{0.0f, 1}};
    flash.startLifetime = 0.25f;
    flash.startSpeed = 0.0f;
    flash.startSize = 1.6f;
    // With a tiny radius and no speed, the single glow stays at the layer's centre, half a unit
    // above the root.
    flash.shape = {ParticleShapeType::Sphere, 0.01f, 0.0f};
    flash.startColor = {1.0f, 0.95f, 0.7f, 0.85f};
    flash.material = engine::UnlitBlended("Star Glow", ArtLibrary::Shared().SoftDot());
    flash.colorOverLifetime = FadeOut(0.2f);
    flash.sizeOverLifetime.keys = {{0.0f, 0.5f}, {1.0f, 1.4f}};
    return root;
}

GameObject& BuildSplash(engine::Scene& s)
{
    GameObject& root = s.CreateGameObject("Splash");
    auto& drops = OneShot(root, 0.3f);
    drops.bursts = {{0.0f, 18}};
    drops.startLifetime = {0.4f, 0.7f};
    drops.startSpeed = {2.0f, 4.0f};
    drops.startSize = {0.05f, 0.11f};
    // Full gravity pulls the drops down quickly, while the puff below is left to spread from the
    // hit.
    drops.gravityModifier = 1.0f;
    drops.shape = {ParticleShapeType::Hemisphere, 0.2f, 0.0f};
    drops.simulationSpace = ParticleSpace::World;
    drops.startColors = {{0.95f, 0.2f, 0.2f, 1}, {0.8f, 0.1f, 0.15f, 1}, {1.0f, 0.45f, 0.3f, 1}};
    drops.material = engine::UnlitBlended("Drop", ArtLibrary::Shared().Droplet());
    drops.colorOverLifetime = FadeOut(0.7f);

    auto& puff = OneShot(Layer(s, "Puff", root, {0.0f, 0.2f, 0.0f}), 0.2f);
    puff.bursts = {{0.0f, 4}};
    puff.startLifetime = {0.3f, 0.45f};
    puff.startSpeed = {0.3f, 0.8f};
    puff.startSize = {0.4f, 0.7f};
    puff.shape = {ParticleShapeType::Sphere, 0.15f, 0.0f};
    puff.simulationSpace = ParticleSpace::World;
    puff.startColor = {1.0f, 0.96f, 0.9f, 0.8f};
    puff.material = engine::UnlitBlended("Hit Puff", ArtLibrary::Shared().Puff());
    puff.colorOverLifetime = FadeOut(0.3f);
    puff.sizeOverLifetime.keys = {{0.0f, 0.6f}, {1.0f, 1.5f}};
    return root;
}

GameObject& BuildParticleBackground(engine::Scene& s)
{
    GameObject& root = s.CreateGameObject("Particle Background");
    root.tag = EffectLibrary::kParticleBackgroundTag;
    // Not built with OneShot, since this one runs continuously. At 9 motes a second living 2.5 to
    // 4 seconds, about 9 * 3.25 = 29 are in view once it has settled.
    auto& motes = root.AddComponent<ParticleSystem>();
    motes.duration = 4.0f;
    motes.looping = true;
    motes.rateOverTime = 9.0f;
    motes.startLifetime = {2.5f, 4.0f};
    motes.startSpeed = {0.1f, 0.35f};
    motes.startSize = {0.15f, 0.4f};
    motes.gravityModifier = -0.01f;
    motes.shape = {ParticleShapeType::Sphere, 2.5f, 0.0f};
    motes.simulationSpace = ParticleSpace::Local;
    motes.startColors = {{1.0f, 0.95f, 0.7f, 0.9f}, {1.0f, 0.75f, 0.9f, 0.8f}, {0.7f, 0.9f, 1.0f, 0.8f}};
    motes.material = engine::UnlitBlended("Mote", ArtLibrary::Shared().Sparkle());
    // FadeOut starts at full alpha, which suits a burst; here motes appear one by one, so they
    // also need a fade in to avoid popping into view.
    motes.colorOverLifetime = {
        {{0.0f, {1, 1, 1, 0}}, {0.25f, {1, 1, 1, 1}}, {0.7f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}}};
    motes.sizeOverLifetime.keys = {{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.6f}};
    return root;
}

GameObject& BuildLightRays(engine::Scene& s)
{
    GameObject& root = s.CreateGameObject("Light Rays");
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {1000.0f, 1000.0f};
    auto& image = root.AddComponent<engine::Image>();
    image.sprite =
        std::make_shared<engine::Sprite>(engine::Sprite{"Rays", ArtLibrary::Shared().Rays(), {}, {}});
    image.color = {1.0f, 0.92f, 0.6f, 0.85f};
    // The image covers a large square, and as a raycast target it could take presses meant for the
    // widgets under it.
    image.raycastTarget = false;
    auto& animator = root.AddComponent<engine::Animator>();
    animator.controller = PropAnimations::SpinController();
    animator.unscaledTime = true; // screens turn while the game stands still
    return root;
}

} // namespace

// The library is allocated once and never deleted, so the templates outlive other static objects
// and no destructor runs at exit in an uncertain order.
EffectLibrary& EffectLibrary::Shared()
{
    static EffectLibrary* library = new EffectLibrary();
    return *library;
}

// The scene is created in the initializer list because the builders need it in the body. The
// members set here are plain pointers to objects in that scene and are usable only as long as it
// lives.
EffectLibrary::EffectLibrary() : templates_(std::make_unique<engine::Scene>(engine::Scene::Kind::Templates))
{
    engine::Scene& s = *templates_;
    confetti_ = &BuildConfetti(s);
    firework_ = &BuildFirework(s);
    dustCloud_ = &BuildDustCloud(s);
    starFlash_ = &BuildStarFlash(s);
    splash_ = &BuildSplash(s);
    particleBackground_ = &BuildParticleBackground(s);
    lightRays_ = &BuildLightRays(s);
}

// These return the template itself, not a copy. Callers clone it before playing; a change made
// directly to it shows up in later clones.
GameObject* EffectLibrary::Confetti() { return confetti_; }
GameObject* EffectLibrary::Firework() { return firework_; }
GameObject* EffectLibrary::DustCloud() { return dustCloud_; }
GameObject* EffectLibrary::StarFlash() { return starFlash_; }
GameObject* EffectLibrary::Splash() { return splash_; }
GameObject* EffectLibrary::ParticleBackground() { return particleBackground_; }
GameObject* EffectLibrary::LightRays() { return lightRays_; }

std::vector<GameObject*> EffectLibrary::ParticleEffects()
{
    // The light rays are left out because their root has no ParticleSystem, which code going
    // through this list may expect. A new particle effect must be added here by hand.
    return {confetti_, firework_, dustCloud_, starFlash_, splash_, particleBackground_};
}
