// Through OpenAL itself, on its loopback device: mixing happens only when the test asks for samples,
// so the play state is exact to the rendered frame.
#include "audio_fixture.h"

#include "engine/audio/internal/openal_audio_backend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr int kRate = 44100;
// Play state is read once per chunk, so this is also the resolution of the measured play times.
constexpr int kChunk = 441; // 10 ms

// What one voice produced, split by the play state read just before each chunk was rendered.
struct Rendered
{
    int framesPlaying = 0; // frames rendered while the voice still reported playing
    float peak = 0.0f;     // loudest sample while playing
    float tailPeak = 0.0f; // loudest sample after it stopped
};

// Renders until the voice stops (or `maxSeconds`), measuring what came out.
Rendered RenderUntilStopped(OpenAlAudioBackend& al, VoiceId voice, const AudioSource* source = nullptr,
                            float maxSeconds = 3.0f)
{
    Rendered r;
    // Stereo output: two floats per frame, 882 for a chunk of 441 frames.
    std::vector<float> buffer(2 * kChunk);
    // A source, when given, decides instead of the voice, and `voice` is then ignored.
    auto playing = [&] { return source ? source->isPlaying() : al.IsPlaying(voice); };
    for (int rendered = 0; rendered < maxSeconds * kRate; rendered += kChunk) {
        // Read before rendering, so the chunk in which the sound ends counts in full as playing.
        // This is why the callers allow a tolerance of two chunks.
        bool before = playing();
        al.RenderSamples(buffer);
        float peak = 0.0f;
        for (float s : buffer) peak = std::max(peak, std::abs(s));
        if (before) {
            r.framesPlaying += kChunk;
            r.peak = std::max(r.peak, peak);
        } else {
            r.tailPeak = std::max(r.tailPeak, peak);
            // Keeps rendering for a few chunks after the stop so that leftover sound would show in
            // tailPeak, then leaves without waiting for `maxSeconds`.
            if (rendered > r.framesPlaying + 4 * kChunk) break;
        }
    }
    return r;
}

// Returns null with the reason in `error` when the device cannot be opened. The skip itself stays
// in the tests, because GTEST_SKIP returns only from the function it is written in.
std::unique_ptr<OpenAlAudioBackend> OpenOrSkip(std::string& error)
{
    return OpenAlAudioBackend::OpenLoopback(kRate, &error);
}

} // namespace

TEST(OpenAlLoopback, PitchTwoEndsTheClipInHalfTheSamplesAndVolumeZeroIsSilent)
{
    std::string error;
    auto al = OpenOrSkip(error);
    if (!al) GTEST_SKIP() << "no OpenAL loopback: " << error;
    AudioClipPtr clip = engineaudiotest::ToneClip(0.5f, kRate);
    ASSERT_TRUE(clip);

    struct Case
    {
        float pitch, gain;
        int expectedFrames;
        bool audible;
    };
    // The clip has 22050 frames at pitch 1 and lasts 11025 at pitch 2. Zero gain must not shorten
    // it: silence takes as long as sound.
    for (auto [pitch, gain, expected, audible] :
         {Case{1.0f, 1.0f, kRate / 2, true}, Case{2.0f, 1.0f, kRate / 4, true},
          Case{1.0f, 0.0f, kRate / 2, false}}) {
        VoiceId v = al->Start(clip, {gain, pitch, false}, 0.0f);
        // Zero is the id that stands for no voice.
        ASSERT_NE(v, 0u);
        EXPECT_TRUE(al->IsPlaying(v));
        Rendered r = RenderUntilStopped(*al, v);
        EXPECT_NEAR(r.framesPlaying, expected, 2 * kChunk) << "pitch " << pitch;
        if (audible)
            EXPECT_GT(r.peak, 0.05f) << "pitch " << pitch;
        else
            EXPECT_LT(r.peak, 1e-4f);
        EXPECT_LT(r.tailPeak, 1e-3f);
        // A finished voice is counted until it is collected, so this comes before the check for
        // zero.
        al->Collect();
        EXPECT_EQ(al->voiceCount(), 0);
    }
}

TEST(OpenAlLoopback, AnAudioSourcePlaysAndStopsThroughIt)
{
    std::string error;
    auto owned = OpenOrSkip(error);
    if (!owned) GTEST_SKIP() << "no OpenAL loopback: " << error;
    // Taken before ownership moves into the audio system; it stays valid as long as `audio` lives.
    OpenAlAudioBackend& al = *owned;
    enginetest::SceneFixture f;
    AudioSystem audio(std::move(owned));
    EXPECT_TRUE(AudioSystem::Get().audible());

    GameObject& go = f.scene.CreateGameObject("speaker");
    AudioSource& s = go.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = engineaudiotest::ToneClip(0.4f, kRate);
    s.SetPitch(2.0f);
    s.Play();
    Rendered r = RenderUntilStopped(al, 0, &s);
    // 0.4 s at pitch 2 takes 0.2 s, a fifth of the rate: 8820 frames.
    EXPECT_NEAR(r.framesPlaying, kRate / 5, 2 * kChunk);
    EXPECT_GT(r.peak, 0.05f);

    s.SetLoop(true);
    s.SetPitch(1.0f);
    s.Play();
    // Two floats per frame, so this holds one second, or two and a half passes of the loop.
    std::vector<float> buffer(2 * kRate); // a whole second of a 0.4 s loop
    al.RenderSamples(buffer);
    EXPECT_TRUE(s.isPlaying());
    s.SetMute(true);
    al.RenderSamples(std::span(buffer).first(2 * kChunk)); // lets the gain change settle
    al.RenderSamples(buffer);
    float peak = 0.0f;
    for (float v : buffer) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 1e-4f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    // `audio` is declared after the scene and so destroyed before it; clearing here ends the
    // source while its system still exists.
    f.scene.Clear();
}
