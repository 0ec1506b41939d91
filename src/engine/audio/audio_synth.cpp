/*
 * Renders a tone sample by sample: the waveform is read at the current phase, then scaled by the
 * amplitude and EnvelopeAt. Tone turns the result into a mono clip, while Mix layers one sample
 * buffer onto another.
 */
#include "engine/audio/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

float Sane(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

} // namespace

float AudioSynth::EnvelopeAt(const Envelope& e, float t, float seconds)
{
    seconds = Sane(seconds);
    if (seconds <= 0.0f || t < 0.0f || t >= seconds) return 0.0f;
    float attack = Sane(e.attack), decay = Sane(e.decay), release = Sane(e.release);
    float sustain = std::isfinite(e.sustain) ? std::clamp(e.sustain, 0.0f, 1.0f) : 1.0f;
    float stages = attack + decay + release;
    // Attack 0.2, decay 0.2 and release 0.6 in a 0.5 s sound add up to 1.0, so k is 0.5 and they
    // become 0.1, 0.1 and 0.3.
    if (stages > seconds) {
        float k = seconds / stages;
        attack *= k, decay *= k, release *= k;
    }
    float releaseStart = seconds - release;
    float level;
    // A stage of length 0 fails its test, so its division is never reached.
    if (t < attack)
        level = t / attack;
    else if (t < attack + decay)
        level = 1.0f + (sustain - 1.0f) * (t - attack) / decay;
    else
        level = sustain;
    // Replaces the level found above. Starting from the level at releaseStart avoids a jump when
    // the release begins.
    if (t >= releaseStart && release > 0.0f) {
        // From wherever the envelope stands at the release's start, down to silence.
        float from = releaseStart < attack ? releaseStart / attack
                     : releaseStart < attack + decay
                         ? 1.0f + (sustain - 1.0f) * (releaseStart - attack) / decay
                         : sustain;
        level = from * (seconds - t) / release;
    }
    return std::clamp(level, 0.0f, 1.0f);
}

std::vector<float> AudioSynth::Render(const ToneSettings& tone, int sampleRate)
{
    if (sampleRate <= 0) return {};
    float seconds = Sane(tone.seconds);
    auto frames = static_cast<size_t>(std::llround(static_cast<double>(seconds) * sampleRate));
    std::vector<float> out(frames);
    float amplitude = std::isfinite(tone.amplitude) ? std::clamp(tone.amplitude, 0.0f, 1.0f) : 0.0f;
    float f0 = Sane(tone.frequency);
    float f1 = tone.endFrequency > 0.0f ? Sane(tone.endFrequency) : f0;
    // Xorshift never leaves zero, so seed 0 is read as 1.
    uint32_t noise = tone.seed ? tone.seed : 1u;
    // Summing a step per sample keeps the wave continuous while the frequency sweeps.
    double phase = 0.0; // in cycles
    for (size_t i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / sampleRate;
        // Runs from 0 on the first frame to 1 on the last; a single frame would divide by zero.
        float u = frames > 1 ? static_cast<float>(i) / static_cast<float>(frames - 1) : 0.0f;
        float p = static_cast<float>(phase - std::floor(phase));
        float v = 0.0f;
        switch (tone.wave) {
        case Waveform::Sine:
            v = std::sin(glm::two_pi<float>() * p);
            break;
        case Waveform::Square:
            v = p < 0.5f ? 1.0f : -1.0f;
            break;
        case Waveform::Triangle:
            // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back.
            v = 1.0f - 4.0f * std::abs(p - 0.5f);
            break;
        case Waveform::Saw:
            v = 2.0f * p - 1.0f;
            break;
        case Waveform::Noise:
            // xorshift32
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            v = static_cast<float>(noise) / 2147483648.0f - 1.0f;
            break;
        }
        out[i] = v * amplitude * EnvelopeAt(tone.envelope, t, seconds);
        phase += (f0 + (f1 - f0) * u) / sampleRate;
    }
    // The last frame lies just before the end, where the envelope can still be above 0.
    if (!out.empty()) out.back() = 0.0f;
    return out;
}

void AudioSynth::Mix(std::vector<float>& into, std::span<const float> add, float gain, size_t offset)
{
    if (into.size() < offset + add.size()) into.resize(offset + add.size(), 0.0f);
    // Clamping at each step makes the order of mixes matter: 0.8 + 0.5 is stored as 1, and adding
    // -0.5 later gives 0.5, not 0.8.
    for (size_t i = 0; i < add.size(); ++i)
        into[offset + i] = std::clamp(into[offset + i] + add[i] * gain, -1.0f, 1.0f);
}

AudioClipPtr AudioSynth::Tone(std::string name, const ToneSettings& tone, int sampleRate)
{
    // A rate of 0 or less renders nothing, and FromFloat then logs the rate and returns null.
    std::vector<float> samples = Render(tone, sampleRate);
    return AudioClip::FromFloat(std::move(name), samples, 1, sampleRate);
}

} // namespace engine
