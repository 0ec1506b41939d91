#pragma once
// Sounds made by code: tones, sweeps and noise bursts shaped by an attack/decay/sustain/release
// envelope. Noise has its own generator so making a sound never moves the game's random sequence.
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class Waveform
{
    Sine,
    Square,
    Triangle,
    Saw,
    Noise
};

struct Envelope
{
    float attack = 0.005f; // seconds from silence to full level
    float decay = 0.0f;    // seconds from full level down to `sustain`
    float sustain = 1.0f;  // level held until the release, 0..1
    float release = 0.05f; // seconds to silence, ending with the sound
};

struct ToneSettings
{
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;  // Hz at the start
    float endFrequency = 0.0f; // Hz at the end (a linear sweep); 0 keeps `frequency`
    float seconds = 0.25f;
    float amplitude = 0.5f; // peak level, 0..1
    Envelope envelope;
    uint32_t seed = 1; // of the noise
};

class AudioSynth
{
public:
    // Mono samples in [-1, 1]; the last sample is silent. Impossible values (negative lengths, NaN)
    // are read as zero.
    static std::vector<float> Render(const ToneSettings& tone, int sampleRate = 44100);
    // Level of the envelope at `t` seconds into a sound of `seconds`. Stages too long for the sound
    // are shortened in proportion.
    static float EnvelopeAt(const Envelope& envelope, float t, float seconds);
    // Adds `add` times `gain` into `into` from frame `offset`, growing it as needed.
    static void Mix(std::vector<float>& into, std::span<const float> add, float gain = 1.0f,
                    size_t offset = 0);
    static AudioClipPtr Tone(std::string name, const ToneSettings& tone, int sampleRate = 44100);
};

} // namespace engine
