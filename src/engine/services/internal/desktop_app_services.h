#pragma once
// App services on the desktop: the dependency check verifies the installed data files (the config
// and every localization table exist and parse) on a worker thread.
#include "engine/services/app_services.h"

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

namespace engine {

class DesktopAppServices : public AppServices
{
public:
    // An empty root means the asset folder found at run time.
    explicit DesktopAppServices(std::string assetRoot = {});
    ~DesktopAppServices() override;
    DesktopAppServices(const DesktopAppServices&) = delete;
    DesktopAppServices& operator=(const DesktopAppServices&) = delete;

    void CheckAndFixDependenciesAsync(Completion onComplete) override;
    AppHandle DefaultInstance() const override;
    void Poll() override;
    void Shutdown() override;

    size_t pendingChecks() const;
    // The check itself: safe on any thread (reads files only).
    static DependencyResult VerifyInstalledAssets(const std::string& assetRoot);

private:
    struct Job
    {
        std::thread worker;
        std::atomic<bool> done{false};
        DependencyResult result;
        Completion completion;
    };

    std::string assetRoot_;
    mutable std::mutex mutex_;
    std::list<Job> jobs_; // a list, so a Job never moves while its worker writes to it
    AppHandle app_;
};

} // namespace engine
