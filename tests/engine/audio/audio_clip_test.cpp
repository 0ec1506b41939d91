/*
 * Builds clips from float or 16-bit samples and renders synthesized tones, then compares the
 * results with values worked out by hand. The clip tests cover both the refusal of bad arguments,
 * through the text of the logged error, and the conversion of good samples to 16 bits. The synth
 * tests stay on plain float vectors, so no clip or audio system is involved. The log is the one
 * thing shared between cases, and a scoped listener reads it.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_synth.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Captures the message of the next error line.
struct ErrorCapture
{
    std::string last;
    // The listener writes through `this`, so `last` is declared first and already exists when the
    // listener is registered.
    int id = Log::AddListener([this](LogLevel level, std::string_view, std::string_view message) {
        if (level == LogLevel::Error) last = message;
    });
    // Unregisters before `last` is destroyed; a later error line would otherwise be written into a
    // dead string.
    ~ErrorCapture() { Log::RemoveListener(id); }
};

} // namespace

TEST(AudioClip, RejectsDataThatIsNotAClipNamingTheField)
{
    struct Case
    {
        size_t samples;
        int channels, rate;
        const char* field;
    };
    for (auto [samples, channels, rate, field] :
         {Case{100, 3, 8000, "channels"}, Case{100, 0, 8000, "channels"}, Case{100, 1, 0, "sampleRate"},
          Case{100, 1, 1000000, "sampleRate"}, Case{101, 2, 8000, "samples"}}) {
        // A fresh capture per case, so a message left by the previous case cannot satisfy the
        // checks.
        ErrorCapture errors;
        std::vector<float> data(samples, 0.1f);
        EXPECT_EQ(AudioClip::FromFloat("door", data, channels, rate), nullptr) << field;
        EXPECT_NE(errors.last.find("'door'"), std::string::npos) << errors.last;
        EXPECT_NE(errors.last.find(field), std::string::npos) << errors.last;
    }
}

TEST(AudioClip, ConvertsFloatSamplesAndMeasuresItsLength)
{
    std::vector<float> data = {0.0f, 1.0f, -1.0f, 2.0f, NAN, 0.5f}; // three stereo frames
    AudioClipPtr clip = AudioClip::FromFloat("stereo", data, 2, 1000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 3);
    EXPECT_DOUBLE_EQ(clip->length(), 0.003);
    // Scaled by 32767: 0.5 gives 16383.5 and rounds to 16384, 2.0 is clamped to full scale, and
    // NaN becomes silence.
    EXPECT_EQ(clip->data(), (std::vector<int16_t>{0, 32767, -32767, 32767, 0, 16384}));
    AudioClipPtr other = AudioClip::FromInt16("mono", clip->data(), 1, 1000);
    ASSERT_TRUE(other);
    // The same six values that made three stereo frames are six frames in mono.
    EXPECT_EQ(other->samples(), 6);
    EXPECT_NE(clip->id(), other->id());
}

TEST(AudioSynth, TonesHaveTheirLengthStayInRangeAndFadeToSilence)
{
    for (Waveform wave :
         {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
        ToneSettings tone;
        tone.wave = wave;
        tone.seconds = 0.2f;
        tone.amplitude = 0.8f;
        tone.endFrequency = 880.0f;
        std::vector<float> s = AudioSynth::Render(tone, 10000);
        ASSERT_EQ(s.size(), 2000u);
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, 0.8f + 1e-6f);
        EXPECT_GT(peak, 0.4f) << static_cast<int>(wave);
        EXPECT_EQ(s.front(), 0.0f); // the attack starts from silence
        EXPECT_EQ(s.back(), 0.0f);
    }
}

TEST(AudioSynth, EnvelopeStagesAndNoiseSeeds)
{
    Envelope e{.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f};
    struct Case
    {
        float t, level;
    };
    // With a 1 s sound the release starts at 0.8 s. At 0.15 s the decay is halfway from 1 to 0.5,
    // hence 0.75; at 0.9 s the release is halfway from 0.5 to 0, hence 0.25.
    for (auto [t, level] : {Case{0.0f, 0.0f}, Case{0.05f, 0.5f}, Case{0.1f, 1.0f}, Case{0.15f, 0.75f},
                            Case{0.5f, 0.5f}, Case{0.9f, 0.25f}, Case{1.0f, 0.0f}, Case{2.0f, 0.0f}}) {
        EXPECT_NEAR(AudioSynth::EnvelopeAt(e, t, 1.0f), level, 1e-5f) << "t " << t;
    }
    // Stages longer than the sound shrink in proportion instead of overlapping.
    EXPECT_NEAR(AudioSynth::EnvelopeAt(e, 0.025f, 0.2f), 0.5f, 1e-5f);

    ToneSettings noise;
    noise.wave = Waveform::Noise;
    noise.seconds = 0.05f;
    noise.seed = 7;
    EXPECT_EQ(AudioSynth::Render(noise), AudioSynth::Render(noise));
    ToneSettings other = noise;
    other.seed = 8;
    EXPECT_NE(AudioSynth::Render(noise), AudioSynth::Render(other));

    std::vector<float> mix = {0.5f};
    // 0.5 + 0.75 is limited to 1.0, and the mix grows by one sample to hold the rest of the longer
    // sound.
    AudioSynth::Mix(mix, std::vector<float>{0.75f, 0.25f}, 1.0f, 0);
    EXPECT_EQ(mix, (std::vector<float>{1.0f, 0.25f}));
}
