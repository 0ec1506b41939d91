#include "engine/audio/audio_system.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/internal/null_audio_backend.h"
#include "engine/audio/internal/openal_audio_backend.h"
#include "engine/core/log.h"

#include <future>
#include <system_error>

namespace engine {
namespace {

struct OpenedDevice
{
    std::unique_ptr<OpenAlAudioBackend> device;
    std::string error;
};

OpenedDevice OpenDeviceNow()
{
    OpenedDevice opened;
    opened.device = OpenAlAudioBackend::OpenDevice(&opened.error);
    return opened;
}

// The device being opened ahead. At exit its destructor waits for the worker, so a run that ends
// before Create takes it never unloads OpenAL under a device being opened.
std::future<OpenedDevice>& PreparedDevice()
{
    static std::future<OpenedDevice> prepared;
    return prepared;
}

bool gDevicePrepared = false;

} // namespace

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
    std::future<OpenedDevice>& prepared = PreparedDevice();
    gDevicePrepared = true;
    OpenedDevice opened = prepared.valid() ? prepared.get() : OpenDeviceNow();
    if (opened.device) {
        Log::Info(LogChannel::Audio, "sound through OpenAL on '" + opened.device->deviceName() + "'");
        return std::make_unique<AudioSystem>(std::move(opened.device));
    }
    Log::Warning(LogChannel::Audio, opened.error + "; the game runs without sound");
    return std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
}

void AudioSystem::PrepareDevice()
{
    if (gDevicePrepared) return;
    gDevicePrepared = true;
    try {
        PreparedDevice() = std::async(std::launch::async, &OpenDeviceNow);
    } catch (const std::system_error&) {
        // No thread to spare: Create opens the device itself.
    }
}

} // namespace engine
