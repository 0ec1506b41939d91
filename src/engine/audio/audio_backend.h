#pragma once
// Where voices play: OpenAL on a sound device, or the silent backend that only keeps time. A voice
// is one playback of one clip; ids are never reused, so a stale id simply reads as "not playing".
#include "engine/audio/audio_clip.h"

#include <atomic>
#include <cstdint>

namespace engine {

using VoiceId = uint64_t; // 0: no voice

struct VoiceParams
{
    float gain = 1.0f;  // 0..1, the listener's volume not included
    float pitch = 1.0f; // positive; 2 plays twice as fast and an octave up
    bool loop = false;
};

class AudioBackend
{
public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;
    // False for the silent backend.
    virtual bool audible() const = 0;

    // Starts `clip` at `offset` seconds. Returns 0 when it cannot play (an empty clip, no free voice).
    virtual VoiceId Start(const AudioClipPtr& clip, const VoiceParams& params, float offset) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip; 0 when the voice is not playing.
    virtual float Position(VoiceId voice) const = 0;
    virtual void Seek(VoiceId voice, float seconds) = 0;
    virtual void SetMasterGain(float gain) = 0;
    // Frees what finished voices and forgotten clips still hold. Cheap; called once per frame.
    virtual void Collect() {}
    // Voices started and not yet collected or stopped.
    virtual int voiceCount() const = 0;

protected:
    static VoiceId NextVoiceId() { return nextVoiceId_++; }

private:
    static inline std::atomic<VoiceId> nextVoiceId_{1};
};

} // namespace engine
