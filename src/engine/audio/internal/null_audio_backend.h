#pragma once
// The silent backend, for headless runs and machines without a sound device. It plays nothing but
// keeps each voice's clock, so "is playing" ends when the clip would have ended: a clip of 1 s at
// pitch 2 stops after 0.5 s. The clock is the frame clock (Time::unscaledTime), which is what a
// device follows too: the game's time scale does not slow sound down.
#include "engine/audio/audio_backend.h"

#include <functional>
#include <unordered_map>

namespace engine {

class NullAudioBackend : public AudioBackend
{
public:
    using Clock = std::function<double()>; // seconds
    NullAudioBackend();
    explicit NullAudioBackend(Clock clock);

    const char* name() const override { return "silent"; }
    bool audible() const override { return false; }
    VoiceId Start(const AudioClipPtr& clip, const VoiceParams& params, float offset) override;
    void Stop(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void Seek(VoiceId voice, float seconds) override;
    void SetMasterGain(float) override {}
    void Collect() override;
    int voiceCount() const override { return static_cast<int>(voices_.size()); }

private:
    struct Voice
    {
        double length = 0.0;   // seconds of the clip
        double position = 0.0; // seconds into the clip at `anchor`
        double anchor = 0.0;   // clock reading when position was taken
        double pitch = 1.0;
        bool loop = false;
    };
    // Seconds into the clip now, not wrapped; at or past `length` a one-shot has ended.
    double Elapsed(const Voice& v) const;

    Clock clock_;
    std::unordered_map<VoiceId, Voice> voices_;
};

} // namespace engine
