#pragma once
// The game's effects as templates in a scene of kind Templates, built once per run and cloned where
// they play. Each 3D effect has a ParticleSystem on its root (children may add layers that Play and
// Stop reach with it); the one-shot ones play when their clone becomes active.
//
//   levelManager.confettiParticles = EffectLibrary::Shared().Firework()->GetComponent<ParticleSystem>();
//   levelManager._confettiEff = EffectLibrary::Shared().Confetti();
//
// Sizes suit the world of the course (a soldier is about one unit tall); `LightRays` is an interface
// widget instead (the key room shows it behind the won character), turned by an Animator.
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

#include <memory>
#include <vector>

class EffectLibrary
{
public:
    // The particle background's tag, which the shop's item switch leaves alone.
    static constexpr const char* kParticleBackgroundTag = "shopPartiBg";

    static EffectLibrary& Shared();

    engine::GameObject* Confetti();           // cards tumbling down from a burst, cloned at each side
    engine::GameObject* Firework();           // bursts of sparks in the sky, several colours in turn
    engine::GameObject* DustCloud();          // sand puffs rolling out from the castle door
    engine::GameObject* StarFlash();          // stars and a flash bursting out of a powered soldier
    engine::GameObject* Splash();             // a hit: drops and a puff
    engine::GameObject* ParticleBackground(); // slow glittering motes behind the shop's showcase
    engine::GameObject* LightRays();          // interface rays turning behind a prize

    // Every 3D effect, for tools and tests.
    std::vector<engine::GameObject*> ParticleEffects();

    EffectLibrary(const EffectLibrary&) = delete;
    EffectLibrary& operator=(const EffectLibrary&) = delete;

private:
    EffectLibrary();
    std::unique_ptr<engine::Scene> templates_;
    engine::GameObject* confetti_ = nullptr;
    engine::GameObject* firework_ = nullptr;
    engine::GameObject* dustCloud_ = nullptr;
    engine::GameObject* starFlash_ = nullptr;
    engine::GameObject* splash_ = nullptr;
    engine::GameObject* particleBackground_ = nullptr;
    engine::GameObject* lightRays_ = nullptr;
};
