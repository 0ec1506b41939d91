#include "engine/prefs/file_pref_backend.h"

#include "engine/core/log.h"
#include "engine/prefs/posix_pref_file_system.h"
#include "engine/prefs/pref_file_format.h"

#include <chrono>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr const char* kChannel = "prefs";
// Gives up looking for a free name for a damaged file after this many suffixes.
constexpr int kMaxAsideSuffix = 1000;

std::int64_t UnixSeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

} // namespace

std::string FilePrefBackend::DefaultFolder()
{
    // The XDG rules say a relative $XDG_DATA_HOME is invalid and must be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string base =
        dataHome && dataHome[0] == '/' ? std::string(dataHome) : HomeFolder() + "/.local/share";
    return base + "/sandmarch";
}

FilePrefBackend::FilePrefBackend(std::string folder, std::shared_ptr<PrefFileSystem> fileSystem)
    : folder(std::move(folder)), fs(std::move(fileSystem)), clock(UnixSeconds)
{
    if (!fs) fs = std::make_shared<PosixPrefFileSystem>();
    if (this->folder.empty()) this->folder = DefaultFolder();
    filePath = this->folder + "/" + kFileName;
    tempPath = filePath + ".tmp";
}

PrefMap FilePrefBackend::Load()
{
    if (std::error_code error = fs->CreateFolder(folder)) {
        Log::Error(kChannel, "cannot create the preference folder " + folder + ": " + error.message() +
                                 "; progress will not be saved");
        return {};
    }
    std::string text;
    if (std::error_code error = fs->ReadFile(filePath, text)) {
        if (error == std::errc::no_such_file_or_directory) return {};
        MoveAside("cannot be read (" + error.message() + ")");
        return {};
    }
    PrefParseResult parsed = ParsePrefText(text);
    if (!parsed.error.empty()) {
        MoveAside("is damaged (" + parsed.error + ")");
        return {};
    }
    Log::Info(kChannel, "loaded " + std::to_string(parsed.values.size()) + " keys from " + filePath);
    return std::move(parsed.values);
}

void FilePrefBackend::MoveAside(const std::string& reason)
{
    std::string base = filePath + ".bad-" + std::to_string(clock());
    std::string aside = base;
    for (int suffix = 1; fs->Exists(aside); ++suffix) {
        if (suffix > kMaxAsideSuffix) {
            Log::Error(kChannel, filePath + " " + reason + "; found no free name like " + base +
                                     " to move it to; starting from defaults");
            return;
        }
        aside = base + "-" + std::to_string(suffix);
    }
    if (std::error_code error = fs->Rename(filePath, aside)) {
        Log::Error(kChannel, filePath + " " + reason + "; moving it to " + aside + " failed (" +
                                 error.message() + "); starting from defaults");
        return;
    }
    Log::Error(kChannel, filePath + " " + reason + "; moved it to " + aside + " and starting from defaults");
}

bool FilePrefBackend::FailSave(const char* step, const std::string& path, std::error_code error,
                               bool replaced)
{
    if (!lastSaveFailed) {
        Log::Error(kChannel, "saving " + filePath + " failed while " + step + " " + path + ": " +
                                 error.message() +
                                 (replaced ? "; the new file is in place but may not survive a crash"
                                           : "; the previous save is kept") +
                                 "; saving will be retried");
    }
    lastSaveFailed = true;
    return false;
}

bool FilePrefBackend::Save(const PrefMap& values)
{
    const std::string text = FormatPrefText(values);

    PrefFileSystem::Handle handle = -1;
    if (std::error_code error = fs->CreateFile(tempPath, handle))
        return FailSave("creating", tempPath, error);

    const char* step = "writing";
    std::error_code error = fs->Write(handle, text);
    if (!error) {
        step = "syncing";
        error = fs->Sync(handle);
    }
    // Closed on every path; a close error after a good sync still counts, as it may hide a lost write.
    std::error_code closeError = fs->Close(handle);
    if (!error && closeError) {
        step = "closing";
        error = closeError;
    }
    if (!error) {
        step = "renaming";
        error = fs->Rename(tempPath, filePath);
    }
    if (error) {
        fs->Remove(tempPath);
        return FailSave(step, tempPath, error);
    }
    // The new file is in place, but its name may not survive a crash until the folder is synced;
    // reporting failure makes the store write once more.
    if (std::error_code syncError = fs->SyncFolder(folder))
        return FailSave("syncing", folder, syncError, true);

    if (lastSaveFailed) Log::Info(kChannel, "saved " + filePath + " again");
    lastSaveFailed = false;
    return true;
}

} // namespace engine
