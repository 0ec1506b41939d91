/*
 * Runs the installed-file check on one worker thread per request and delivers the result on the
 * thread that calls Poll. CheckAndFixDependenciesAsync adds a Job to jobs_, its worker fills the
 * result and raises done, and Poll takes finished jobs out, joins them, keeps the app handle and
 * calls the completion. The mutex guards jobs_ and app_, while a result passes from worker to
 * poller through the done flag. Shutdown joins what is left without calling completions.
 */
#include "engine/services/internal/desktop_app_services.h"

#include "engine/services/asset_path.h"
#include "engine/services/config_file.h"
#include "engine/services/json_localization.h"

#include <filesystem>

namespace engine {

const char* ToString(DependencyStatus status)
{
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
        return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

DesktopAppServices::DesktopAppServices(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}

DesktopAppServices::~DesktopAppServices() { Shutdown(); }

DependencyResult DesktopAppServices::VerifyInstalledAssets(const std::string& root)
{
    namespace fs = std::filesystem;
    DependencyResult r;
    std::error_code ec;
    auto missing = [&](const std::string& path) {
        r.status = DependencyStatus::UnavailableMissing;
        r.message = path + ": missing";
        return r;
    };
    std::string configPath = root + "/config.json";
    // With the error_code overload a filesystem error yields false instead of an exception, so a
    // path that cannot be examined is reported as missing too.
    if (!fs::is_regular_file(configPath, ec)) return missing(configPath);
    if (ConfigResult config = LoadConfig(configPath); !config) {
        r.status = DependencyStatus::UnavailableInvalid;
        r.message = config.error;
        return r;
    }
    JsonLocalization tables(root + "/i18n");
    // The list of codes is fixed, not read from the folder, so an absent fr.json fails the check.
    // The first bad file ends it.
    for (const std::string& code : tables.languages()) {
        std::string path = tables.TablePath(code);
        if (!fs::is_regular_file(path, ec)) return missing(path);
        std::string error;
        if (!JsonLocalization::LoadTable(path, error)) {
            r.status = DependencyStatus::UnavailableInvalid;
            r.message = error;
            return r;
        }
    }
    r.status = DependencyStatus::Available;
    r.app = std::make_shared<const AppInfo>(AppInfo{"[DEFAULT]", root});
    return r;
}

void DesktopAppServices::CheckAndFixDependenciesAsync(Completion onComplete)
{
    std::string root = assetRoot_.empty() ? AssetRoot() : assetRoot_;
    std::lock_guard lock(mutex_);
    // The lock is held until worker is assigned; otherwise Poll could see done and join a thread
    // member that is not set yet.
    Job& job = jobs_.emplace_back();
    job.completion = std::move(onComplete);
    job.worker = std::thread([&job, root] {
        job.result = VerifyInstalledAssets(root);
        // Must stay the last write: the release store pairs with the acquire load in Poll, which
        // makes the finished result visible there.
        job.done.store(true, std::memory_order_release);
    });
}

void DesktopAppServices::Poll()
{
    std::list<Job> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = jobs_.begin(); it != jobs_.end();) {
            auto next = std::next(it);
            // Splicing relinks the node without moving the Job, and next is taken beforehand
            // because the iterator then belongs to finished.
            if (it->done.load(std::memory_order_acquire)) finished.splice(finished.end(), jobs_, it);
            it = next;
        }
    }
    // Completions run outside the lock: one may start another check.
    for (Job& job : finished) {
        job.worker.join();
        // A failed check leaves the handle of an earlier successful one in place.
        if (job.result.status == DependencyStatus::Available) {
            std::lock_guard lock(mutex_);
            app_ = job.result.app;
        }
        if (job.completion) job.completion(job.result);
    }
}

void DesktopAppServices::Shutdown()
{
    std::list<Job> all;
    {
        std::lock_guard lock(mutex_);
        all.splice(all.end(), jobs_);
    }
    // Joining may wait for file reads, so it happens after the lock is given up.
    for (Job& job : all)
        if (job.worker.joinable()) job.worker.join();
}

AppHandle DesktopAppServices::DefaultInstance() const
{
    std::lock_guard lock(mutex_);
    return app_;
}

size_t DesktopAppServices::pendingChecks() const
{
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

} // namespace engine
