#pragma once
// A live runtime with fresh services, an in-memory preference store and clean input, undone afterwards.
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime_fixture.h"
#include "engine/services/services.h"
#include "engine/services/simulated_ad_network.h"
#include "engine/test_support.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace servicetest {

// Input for one frame at a time: what `next` does is reported at the start of the next frame.
class StepInput : public engine::InputBackend
{
public:
    std::function<void()> next;
    void Poll() override
    {
        if (auto f = std::exchange(next, nullptr)) f();
    }
};

// The services in the program's own runtime, with no scene builder: each test builds its scene.
struct ServicesFixture : enginetest::RuntimeFixture
{
    StepInput* input = nullptr;

    static engine::RuntimeSettings Settings()
    {
        engine::RuntimeSettings settings;
        settings.input = std::make_unique<StepInput>();
        return settings;
    }

    ServicesFixture() : RuntimeFixture(Settings())
    {
        engine::Prefs::Use(nullptr);
        engine::Services::Reset();
        engine::Input::Reset();
        Start();
        input = static_cast<StepInput*>(runtime.inputBackend());
    }
    ~ServicesFixture()
    {
        engine::Services::Reset();
        engine::Input::Reset();
        engine::Time::SetTimeScale(1.0f);
    }

    // A tap: pressed in the next frame, released in the one after.
    void Tap(glm::vec2 pixel)
    {
        input->next = [this, pixel] {
            engine::Input::PointerDown(pixel);
            input->next = [] { engine::Input::PointerUp(); };
        };
    }

    // Installs a simulated network with quick timings and returns it.
    engine::SimulatedAdNetwork& UseNetwork(engine::SimulatedAdOptions options = Quick())
    {
        auto network = std::make_unique<engine::SimulatedAdNetwork>(std::move(options));
        engine::SimulatedAdNetwork& ref = *network;
        engine::Services::UseAds(std::move(network));
        return ref;
    }
    static engine::SimulatedAdOptions Quick()
    {
        engine::SimulatedAdOptions o;
        o.initDelaySeconds = 0.1f;
        o.loadDelaySeconds = 0.2f;
        o.advertSeconds = 0.5f;
        return o;
    }
    // Frames until `done` holds, at most `limit`; true when it did.
    template <class F> bool FramesUntil(F done, int limit = 600)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            runtime.Frame(1.0f / 60.0f);
        }
        return done();
    }
};

// Collects the warnings and errors logged while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        id_ = engine::Log::AddListener(
            [this](engine::LogLevel level, std::string_view channel, std::string_view message) {
                lines.push_back({level, std::string(channel), std::string(message)});
            });
    }
    ~LogCapture() { engine::Log::RemoveListener(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line
    {
        engine::LogLevel level;
        std::string channel;
        std::string message;
    };
    std::vector<Line> lines;

    int Count(std::string_view fragment) const
    {
        int n = 0;
        for (auto& l : lines) n += l.message.find(fragment) != std::string::npos;
        return n;
    }

private:
    int id_ = 0;
};

} // namespace servicetest
