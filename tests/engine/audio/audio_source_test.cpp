/*
 * Drives audio sources through a scene whose frames advance by a sixtieth of a second, with a
 * silent backend in place of a sound device. Most checks pair what the source reports, playing or
 * not and at which position, with the number of voices the backend still holds, so a voice that
 * outlives its sound shows up. The last tests deal with the audio system itself: which instance is
 * current, what stands in when none is installed, and the global listener volume.
 */
#include "audio_fixture.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

using namespace engine;
using engineaudiotest::AudioFixture;
using engineaudiotest::ToneClip;

TEST(AudioSource, PlaysUntilTheClipEndsAtItsPitch)
{
    struct Case
    {
        float pitch;
        int frames; // at 60 per second, for a 1 s clip
    };
    for (auto [pitch, frames] : {Case{1.0f, 60}, Case{2.0f, 30}, Case{0.5f, 120}}) {
        AudioFixture f;
        AudioSource& s = f.Source(ToneClip(1.0f));
        s.SetPitch(pitch);
        f.Frames(1);
        s.Play();
        EXPECT_TRUE(s.isPlaying());
        // Two frames short of the end, then three more to pass it by one. At pitch 2 that is 28
        // frames, so the position is 28 / 60 * 2 = 0.933 s of the 1 s clip.
        f.Frames(frames - 2);
        EXPECT_TRUE(s.isPlaying()) << "pitch " << pitch;
        EXPECT_NEAR(s.time(), (frames - 2) / 60.0f * pitch, 1e-3);
        f.Frames(3);
        EXPECT_FALSE(s.isPlaying()) << "pitch " << pitch;
        EXPECT_EQ(f.audio.backend().voiceCount(), 0) << "finished voices are recycled";
    }
}

TEST(AudioSource, ChangingPitchMidwayKeepsThePositionAndChangesTheRest)
{
    AudioFixture f;
    AudioSource& s = f.Source(ToneClip(1.0f));
    s.Play();
    f.Frames(30); // half the clip
    s.SetPitch(2.0f);
    // The remaining 0.5 s lasts 15 frames at pitch 2, so 14 frames are still inside the clip and
    // 16 are past it.
    f.Frames(14); // 0.47 s of clip left after 0.467 s
    EXPECT_TRUE(s.isPlaying());
    f.Frames(2);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, StopEndsAtOnceAndPlayRestartsFromTheBeginning)
{
    AudioFixture f;
    AudioSource& s = f.Source(ToneClip(1.0f));
    s.Play();
    f.Frames(20);
    // Play without a Stop in between: the position goes back to zero instead of carrying on from
    // 20 frames.
    s.Play();
    EXPECT_NEAR(s.time(), 0.0f, 1e-6);
    f.Frames(10);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(f.audio.backend().voiceCount(), 0);
    s.Stop(); // harmless twice

    s.SetTime(0.9f); // while stopped: where the next Play starts
    s.Play();
    // Starting at 0.9 s leaves 0.1 s, or 6 frames: 5 are not enough to finish, 7 are.
    f.Frames(5);
    EXPECT_TRUE(s.isPlaying());
    f.Frames(2);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, VolumePitchLoopAndMuteAreKeptAndClamped)
{
    AudioFixture f;
    AudioSource& s = f.Source(ToneClip(0.25f));
    struct Case
    {
        float volume, pitch;
        float expectedVolume, expectedPitch;
    };
    // Volume is held to 0..1 and pitch to kMinPitch..kMaxPitch. Zero and negative pitches both end
    // at the minimum, so a clip can neither stand still nor run backwards.
    for (auto [volume, pitch, ev, ep] :
         {Case{0.5f, 1.5f, 0.5f, 1.5f}, Case{2.0f, 0.0f, 1.0f, AudioSource::kMinPitch},
          Case{-1.0f, -3.0f, 0.0f, AudioSource::kMinPitch},
          Case{1.0f, 100.0f, 1.0f, AudioSource::kMaxPitch}}) {
        s.SetVolume(volume);
        s.SetPitch(pitch);
        EXPECT_FLOAT_EQ(s.volume(), ev) << volume;
        EXPECT_FLOAT_EQ(s.pitch(), ep) << pitch;
    }
    s.SetVolume(0.0f); // the sound switch: silent, but still playing and timing
    s.SetPitch(1.0f);
    s.SetLoop(true);
    s.SetMute(true);
    s.Play();
    f.Frames(60); // four times the clip
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(s.mute());
    // The position wraps with the loop, so it stays below the clip length after a whole second.
    EXPECT_LT(s.time(), 0.25f);
    s.SetLoop(false);
    // 16 frames are 0.267 s, longer than the 0.25 s clip, so the current pass ends wherever it
    // stood when looping was switched off.
    f.Frames(16);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, OneShotsLayerOnTopAndCountAsPlaying)
{
    AudioFixture f;
    AudioSource& s = f.Source(ToneClip(1.0f));
    AudioClipPtr hit = ToneClip(0.25f, 8000, "hit");
    // The same clip twice gives two voices: one-shots overlap instead of replacing each other.
    s.PlayOneShot(hit);
    s.PlayOneShot(hit, 0.5f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(f.audio.backend().voiceCount(), 2);
    // The 0.25 s clip lasts 15 frames, so one more puts it past its end.
    f.Frames(16);
    EXPECT_FALSE(s.isPlaying()) << "one-shots end with their clip";

    s.Play();
    s.PlayOneShot(hit);
    f.Frames(1);
    s.Play(); // restarts the clip; the one-shot goes on
    // One voice for the restarted clip and one for the one-shot; the voice of the first Play must
    // be gone.
    EXPECT_EQ(f.audio.backend().voiceCount(), 2);
    s.Stop(); // ends the one-shots too
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(f.audio.backend().voiceCount(), 0);
}

TEST(AudioSource, PlayOnAwakeAndDeactivationAndDestruction)
{
    AudioFixture f;
    GameObject& go = f.scene.CreateGameObject("music");
    AudioSource& s = go.AddComponent<AudioSource>();
    s.clip = ToneClip(1.0f);
    s.SetLoop(true);
    s.playOnAwake = true;
    // The clip and the flag were set after the component was added, so toggling the object gives
    // the source an activation with both in place.
    go.SetActive(false);
    go.SetActive(true); // becoming active plays it
    EXPECT_TRUE(s.isPlaying());
    go.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(f.audio.backend().voiceCount(), 0);

    go.SetActive(true);
    s.PlayOneShot(ToneClip(0.5f));
    // The loop that began again on activation, plus the one-shot.
    EXPECT_EQ(f.audio.backend().voiceCount(), 2);
    f.scene.Destroy(&go);
    // Destroying the object has to release both voices, including the looping one, which would
    // never end by itself.
    f.Frames(1);
    EXPECT_EQ(f.audio.backend().voiceCount(), 0);
}

TEST(AudioSource, ImpossibleRequestsWarnOnceAndDoNothing)
{
    AudioFixture f;
    AudioSource& empty = f.Source(nullptr, "empty");
    AudioSource& off = f.Source(ToneClip(1.0f), "off");
    off.SetEnabled(false);
    // The warning count is global to the log, so the test compares against its value from before.
    int before = Log::WarningCount();
    empty.Play();
    empty.Play();
    empty.PlayOneShot(nullptr);
    off.Play();
    off.PlayOneShot(ToneClip(1.0f));
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_FALSE(off.isPlaying());
    // Five refused requests on two sources add just two warnings, so repeating a request stays
    // quiet.
    EXPECT_EQ(Log::WarningCount(), before + 2);
    EXPECT_EQ(f.audio.backend().voiceCount(), 0);
}

TEST(AudioSource, ACloneTakesTheSettingsButNotThePlayback)
{
    AudioFixture f;
    AudioSource& s = f.Source(ToneClip(1.0f));
    s.SetVolume(0.3f);
    s.SetPitch(1.25f);
    s.Play();
    AudioSource& copy = *Instantiate(s.gameObject()).GetComponent<AudioSource>();
    EXPECT_FALSE(copy.isPlaying());
    EXPECT_FLOAT_EQ(copy.volume(), 0.3f);
    EXPECT_FLOAT_EQ(copy.pitch(), 1.25f);
    // Stopping the copy must not reach the original's voice, which it would if cloning carried
    // over the playback state.
    copy.Stop();
    EXPECT_TRUE(s.isPlaying());
}

TEST(AudioSystem, SourcesKeepTimeWithoutAnInstalledSystem)
{
    // A plain scene without an audio system: the calls go to the fallback that Get() returns,
    // which is not audible but still keeps time.
    enginetest::SceneFixture f;
    GameObject& go = f.scene.CreateGameObject("speaker");
    AudioSource& s = go.AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = ToneClip(0.5f);
    EXPECT_FALSE(AudioSystem::Get().audible());
    s.Play();
    // 0.5 s is 30 frames, so the clip is still running after 28 and over after 31.
    f.Frames(28);
    EXPECT_TRUE(s.isPlaying());
    f.Frames(3);
    EXPECT_FALSE(s.isPlaying());
    f.scene.Clear();
}

TEST(AudioSystem, HeadlessRunsAreSilentWithoutAWarning)
{
    int before = Log::WarningCount();
    {
        // The scope ends this system before the last checks, which need the fallback to be current
        // again and still have a usable backend.
        std::unique_ptr<AudioSystem> audio = AudioSystem::Create(true);
        EXPECT_EQ(&AudioSystem::Get(), audio.get());
        EXPECT_FALSE(audio->audible());
        EXPECT_STREQ(audio->backend().name(), "silent");
    }
    EXPECT_NE(AudioSystem::Get().backend().name(), nullptr);
    EXPECT_EQ(Log::WarningCount(), before);
}

TEST(AudioSystem, SystemsEndingInAnyOrderLeaveTheRightOneCurrent)
{
    // Taken first, so a freed system's address cannot be mistaken for the fallback's.
    AudioSystem* fallback = &AudioSystem::Get();
    // Each new system becomes the current one. Removing `b` from the middle changes nothing,
    // removing `c` brings back `a`, and removing `a` brings back the fallback. A system that only
    // remembered its predecessor would return to the freed `b` here.
    auto a = std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
    auto b = std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
    auto c = std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
    EXPECT_EQ(&AudioSystem::Get(), c.get());
    b.reset();
    EXPECT_EQ(&AudioSystem::Get(), c.get());
    c.reset();
    EXPECT_EQ(&AudioSystem::Get(), a.get());
    a.reset();
    EXPECT_EQ(&AudioSystem::Get(), fallback);
}

TEST(AudioSystem, TheListenerVolumeIsClampedAndKept)
{
    AudioFixture f;
    AudioListener::SetVolume(0.4f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
    AudioListener::SetVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    // The volume is static and outlives the fixture, so full volume is put back for the tests that
    // follow.
    AudioListener::SetVolume(1.0f);
}
