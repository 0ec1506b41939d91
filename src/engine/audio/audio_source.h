#pragma once
// A sound emitter on a scene object. Play restarts its clip; PlayOneShot layers extra sounds on top
// (isPlaying counts them, Stop ends them). Volume, pitch, loop and mute apply at once, also to what is
// playing. Deactivating or destroying the source stops it.
#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

#include <vector>

namespace engine {

class AudioSource : public ComponentOf<AudioSource>
{
public:
    // OpenAL plays forwards only, so pitch stays positive.
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 8.0f;

    AudioClipPtr clip;
    bool playOnAwake = true; // play `clip` whenever the source becomes active and enabled

    AudioSource() = default;
    AudioSource(const AudioSource& other); // the settings, not what is playing
    ~AudioSource() override;

    // Plays `clip` from the start (or from the time set while stopped). A source that is not active
    // and enabled, or has no clip, warns once and does nothing.
    void Play();
    void Stop();
    // Plays `oneShotClip` once at this source's volume times `volumeScale`, beside whatever plays.
    void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1.0f);

    bool isPlaying() const;
    // Seconds into `clip`; setting it while stopped chooses where the next Play starts.
    float time() const;
    void SetTime(float seconds);

    float volume() const { return volume_; }
    void SetVolume(float volume); // 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch); // clamped to [kMinPitch, kMaxPitch]
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot
    {
        VoiceId voice = 0;
        float scale = 1.0f;
    };
    VoiceParams Params(float scale, bool looping) const;
    void PushParams();
    bool CanPlay(const AudioClipPtr& what, const char* call);

    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    float startTime_ = 0.0f;
    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
    bool warned_ = false;
};

} // namespace engine
