#pragma once
// Sound through OpenAL Soft: a pool of sources (voices) and one buffer per clip, made on first play
// and freed once no one holds the clip. Sounds are not positioned: every voice plays at the listener.
#include "engine/audio/audio_backend.h"

#include <memory>
#include <span>
#include <string>

namespace engine {

class OpenAlAudioBackend : public AudioBackend
{
public:
    static constexpr int kMaxVoices = 256;

    ~OpenAlAudioBackend() override;

    // The default output device; null when there is none, with the reason in `error`.
    static std::unique_ptr<OpenAlAudioBackend> OpenDevice(std::string* error = nullptr);
    // Mixes into memory instead of a device (stereo float frames at `sampleRate`), only when asked:
    // deterministic, for tests. Null when the library lacks ALC_SOFT_loopback.
    static std::unique_ptr<OpenAlAudioBackend> OpenLoopback(int sampleRate, std::string* error = nullptr);
    // Loopback only: mixes the next out.size() / 2 stereo frames into `out`.
    bool RenderSamples(std::span<float> out);

    const std::string& deviceName() const;
    int maxVoices() const;

    const char* name() const override { return "openal"; }
    bool audible() const override { return true; }
    VoiceId Start(const AudioClipPtr& clip, const VoiceParams& params, float offset) override;
    void Stop(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void Seek(VoiceId voice, float seconds) override;
    void SetMasterGain(float gain) override;
    void Collect() override;
    int voiceCount() const override;

private:
    struct Impl;
    explicit OpenAlAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
