/*
 * Builds the scene that the sound and switch tests share: an inactive level manager published as
 * the instance, both switches on, and a helper that makes sources with a silent clip. The instance
 * and the switches are static, so the constructor sets them and the destructor puts them back;
 * otherwise one test's settings would reach the next.
 */
#pragma once
// A scene with a sleeping level manager (its haptic wrappers only) and audio sources that can play.
#include "audio/sounds_button.h"
#include "audio/vibration_button.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "flow/level_manager.h"
#include "services/service_test_support.h"

#include <string>
#include <vector>

namespace audiotest {

struct AudioFixture : servicetest::ServicesFixture
{
    LevelManager* manager = nullptr;

    AudioFixture()
    {
        engine::GameObject& lm = scene.CreateGameObject("LevelManager");
        lm.SetActive(false);
        manager = &lm.AddComponent<LevelManager>();
        LevelManager::Instance = manager;
        Brackwater::SoundsButton::state = true;
        Brackwater::VibrationButton::state = true;
    }
    ~AudioFixture()
    {
        LevelManager::Instance.Reset();
        Brackwater::SoundsButton::state = true;
        Brackwater::VibrationButton::state = true;
    }

    // A source with a one-second clip that does not play by itself.
    engine::AudioSource& Source(const std::string& name, engine::Transform* parent = nullptr)
    {
        // One channel of 8000 samples at 8000 Hz lasts exactly one second. The buffer is static,
        // so it is filled once.
        static const std::vector<float> second(8000, 0.0f);
        engine::GameObject& go = scene.CreateGameObject(name, parent);
        auto& source = go.AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.clip = engine::AudioClip::FromFloat(name, second, 1, 8000);
        return source;
    }
    std::vector<engine::HapticType> Haptics() const
    {
        std::vector<engine::HapticType> types;
        // Keeps the order and any repeats of the requests, so comparing the list also catches a
        // haptic fired twice.
        for (auto& r : engine::Services::haptics().requests()) types.push_back(r.type);
        return types;
    }
};

} // namespace audiotest
