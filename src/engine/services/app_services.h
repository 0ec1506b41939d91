#pragma once
// The app-services package: an asynchronous check that everything the app needs is installed, and
// the default app handle it hands out when it is. The check runs on a worker thread; its completion
// is delivered on the main thread at the start of a frame (Services::Attach), so it may log and
// write game state like any other code. Capture a Ref to the caller, not `this`: the caller may be
// gone by then.
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class DependencyStatus
{
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

const char* ToString(DependencyStatus status);

struct AppInfo
{
    std::string name = "[DEFAULT]";
    std::string assetRoot;
};
using AppHandle = std::shared_ptr<const AppInfo>;

struct DependencyResult
{
    DependencyStatus status = DependencyStatus::UnavailableOther;
    std::string message; // what is wrong, naming the file; empty when available
    AppHandle app;       // set when available
};

class AppServices
{
public:
    using Completion = std::function<void(const DependencyResult&)>;

    virtual ~AppServices() = default;
    virtual void CheckAndFixDependenciesAsync(Completion onComplete) = 0;
    // The default app once a check has succeeded; null before.
    virtual AppHandle DefaultInstance() const = 0;
    // Delivers finished checks (main thread; called by the services system every frame).
    virtual void Poll() = 0;
    // Waits for running checks; their completions are dropped. Safe to call twice.
    virtual void Shutdown() = 0;
};

} // namespace engine
