#include "engine/audio/audio_system.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend))
{
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    backend_->SetMasterGain(AudioListener::volume());
    previous_ = current_;
    current_ = this;
    linked_ = true;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, Fallback) : backend_(std::move(backend)) {}

AudioSystem::~AudioSystem()
{
    if (!linked_) return;
    // Systems usually end in reverse order of creation, but any order must leave the chain intact.
    if (current_ == this) {
        current_ = previous_;
        return;
    }
    for (AudioSystem* s = current_; s; s = s->previous_)
        if (s->previous_ == this) {
            s->previous_ = previous_;
            break;
        }
}

AudioSystem& AudioSystem::Get()
{
    if (current_) return *current_;
    // Never deleted: sources destroyed during static teardown may still reach it.
    static AudioSystem* fallback = new AudioSystem(std::make_unique<NullAudioBackend>(), Fallback{});
    return *fallback;
}

std::unique_ptr<AudioSystem> AudioSystem::Create(bool headless)
{
    if (headless) {
        Log::Info(LogChannel::Audio, "headless run: sounds are timed but not played");
        return std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
    }
    std::string error;
    if (auto device = OpenAlAudioBackend::OpenDevice(&error)) {
        Log::Info(LogChannel::Audio, "sound through OpenAL on '" + device->deviceName() + "'");
        return std::make_unique<AudioSystem>(std::move(device));
    }
    Log::Warning(LogChannel::Audio, error + "; the game runs without sound");
    return std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
}

} // namespace engine
