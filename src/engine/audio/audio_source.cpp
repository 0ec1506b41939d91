/*
 * Turns a source's settings into backend voices: one main voice for its clip and a list of
 * one-shots, each with its own volume scale. Play and PlayOneShot ask CanPlay before they start a
 * voice, and the setters store a value and then call PushParams so that live voices follow. Ids
 * are kept after a sound ends, so a non-zero voice_ does not mean that it is still playing.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The voice ids stay behind, otherwise destroying the copy would stop the original's sounds.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other), clip(other.clip), playOnAwake(other.playOnAwake),
      volume_(other.volume_), pitch_(other.pitch_), loop_(other.loop_), mute_(other.mute_),
      startTime_(other.startTime_)
{}

AudioSource::~AudioSource()
{
    // Templates never play, so most sources never reach the audio system here.
    if (voice_ || !oneShots_.empty()) Stop();
}

VoiceParams AudioSource::Params(float scale, bool looping) const
{
    // Clamped after multiplying, so volume 0.5 with scale 3 gives 1. Mute only zeroes the gain,
    // and the voice runs on.
    return {mute_ ? 0.0f : std::clamp(volume_ * scale, 0.0f, 1.0f), pitch_, looping};
}

void AudioSource::PushParams()
{
    AudioBackend& b = AudioSystem::Get().backend();
    if (voice_) b.SetParams(voice_, Params(1.0f, loop_));
    // One-shots keep their own scale and never loop, whatever loop_ says.
    for (const OneShot& s : oneShots_) b.SetParams(s.voice, Params(s.scale, false));
}

bool AudioSource::CanPlay(const AudioClipPtr& what, const char* call)
{
    const char* problem = !isActiveAndEnabled() ? "is not active and enabled"
                          : !what               ? "has no clip"
                                                : nullptr;
    if (!problem) return true;
    // One flag serves both callers and both problems, so only the first refusal is logged.
    if (!warned_) {
        warned_ = true;
        Log::Warning(LogChannel::Audio, std::string(call) + " on the audio source of '" + gameObject().name +
                                            "', which " + problem + ", does nothing");
    }
    return false;
}

void AudioSource::Play()
{
    if (!CanPlay(clip, "Play")) return;
    AudioBackend& b = AudioSystem::Get().backend();
    // Must come before the new voice overwrites voice_, the only id that can stop the old one.
    if (voice_) b.Stop(voice_);
    voice_ = b.Start(clip, Params(1.0f, loop_), startTime_);
    // A start time serves one Play; the next begins at 0 unless SetTime is called again.
    startTime_ = 0.0f;
}

void AudioSource::Stop()
{
    AudioBackend& b = AudioSystem::Get().backend();
    if (voice_) b.Stop(voice_);
    for (const OneShot& s : oneShots_) b.Stop(s.voice);
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale)
{
    if (!CanPlay(oneShotClip, "PlayOneShot")) return;
    AudioBackend& b = AudioSystem::Get().backend();
    // Dropping finished one-shots before each new one keeps the list from growing.
    std::erase_if(oneShots_, [&b](const OneShot& s) {
        if (b.IsPlaying(s.voice)) return false;
        b.Stop(s.voice); // frees it now, also where no system collects finished voices
        return true;
    });
    float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    // Id 0 means that nothing started, so there is nothing to track.
    if (VoiceId v = b.Start(oneShotClip, Params(scale, false), 0.0f)) oneShots_.push_back({v, scale});
}

bool AudioSource::isPlaying() const
{
    AudioBackend& b = AudioSystem::Get().backend();
    if (voice_ && b.IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&b](const OneShot& s) { return b.IsPlaying(s.voice); });
}

float AudioSource::time() const
{
    AudioBackend& b = AudioSystem::Get().backend();
    return voice_ && b.IsPlaying(voice_) ? b.Position(voice_) : startTime_;
}

void AudioSource::SetTime(float seconds)
{
    float length = clip ? static_cast<float>(clip->length()) : 0.0f;
    // Without a clip the length is 0, so every time set becomes 0; assign the clip first.
    float at = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
    AudioBackend& b = AudioSystem::Get().backend();
    if (voice_ && b.IsPlaying(voice_))
        b.Seek(voice_, at);
    else
        startTime_ = at;
}

void AudioSource::SetVolume(float volume)
{
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushParams();
}

void AudioSource::SetPitch(float pitch)
{
    if (std::isnan(pitch)) return;
    pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
    PushParams();
}

void AudioSource::SetLoop(bool loop)
{
    loop_ = loop;
    PushParams();
}

void AudioSource::SetMute(bool mute)
{
    mute_ = mute;
    PushParams();
}

void AudioSource::OnEnable()
{
    // Testing the clip here keeps a source without one from using up its single warning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine
