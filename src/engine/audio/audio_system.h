#pragma once
// The sound subsystem: owns the backend that audio sources play through. The runtime makes one with
// Create and adds it to the scene; while it lives, AudioSystem::Get() returns it. Without one (tests
// that do not care about sound) sources play through a silent system that still keeps time.
//
//   auto audio = engine::AudioSystem::Create(headless);
//   scene.AddSystem(audio.get());
#include "engine/audio/audio_backend.h"
#include "engine/core/scene_system.h"

#include <memory>

namespace engine {

class AudioSystem : public SceneSystem
{
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem() override;

    // Headless runs are silent (and say so in an info line); otherwise the default sound device, or
    // silence with one warning when no device can be opened.
    static std::unique_ptr<AudioSystem> Create(bool headless);
    // Starts opening the default sound device on a worker thread (the sound server is asked and
    // answers, which can take a while), so a start does it while it sets up its window; the next
    // Create that plays sound takes that device. Only the first call does anything.
    static void PrepareDevice();
    // The most recently made system still alive, else the silent fallback.
    static AudioSystem& Get();

    AudioBackend& backend() { return *backend_; }
    bool audible() const { return backend_->audible(); }

    // Recycles the voices that finished and the buffers of clips no one holds.
    void OnFrameEnd(Scene&) override { backend_->Collect(); }

private:
    struct Fallback
    {};
    AudioSystem(std::unique_ptr<AudioBackend> backend, Fallback);

    std::unique_ptr<AudioBackend> backend_;
    AudioSystem* previous_ = nullptr; // the system that was current before this one
    bool linked_ = false;
    static inline AudioSystem* current_ = nullptr;
};

} // namespace engine
