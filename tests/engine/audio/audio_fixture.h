#pragma once
// A live scene with a silent audio system installed, and a way to make tone clips of a given length.
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_synth.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/internal/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/test_support.h"

#include <memory>

namespace engineaudiotest {

using namespace engine;

inline AudioClipPtr ToneClip(float seconds, int sampleRate = 8000, const char* name = "tone")
{
    ToneSettings tone;
    tone.seconds = seconds;
    return AudioSynth::Tone(name, tone, sampleRate);
}

struct AudioFixture : enginetest::SceneFixture
{
    AudioSystem audio{std::make_unique<NullAudioBackend>()};
    AudioFixture() { scene.AddSystem(&audio); }
    ~AudioFixture() { scene.Clear(); }

    AudioSource& Source(AudioClipPtr clip, const char* name = "speaker")
    {
        GameObject& go = scene.CreateGameObject(name);
        AudioSource& s = go.AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.clip = std::move(clip);
        return s;
    }
};

} // namespace engineaudiotest
