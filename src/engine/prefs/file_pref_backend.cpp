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

constexpr engine::LogChannel kChannel = engine::LogChannel::Prefs;
// Gives up looking for a free name for a damaged file after this many suffixes.
constexpr int kMaxAsideSuffix = 1000;
// Between the file name and the writer's process id in a temporary file's name.
constexpr const char* kTempMarker = ".tmp-";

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

bool FilePrefBackend::InUseByAnotherCopy(const std::string& folder)
{
    const std::string path = folder.empty() ? DefaultFolder() : folder;
    if (::access(path.c_str(), W_OK) != 0) return false; // no folder yet, or none this copy could use
    PosixPrefFileSystem fs;
    PrefFileSystem::Handle handle = -1;
    std::error_code error = fs.LockFolder(path, handle);
    if (!error) fs.UnlockFolder(handle);
    return error == std::errc::resource_unavailable_try_again;
}

FilePrefBackend::FilePrefBackend(std::string saveFolder, std::shared_ptr<PrefFileSystem> fileSystem)
    : folder(std::move(saveFolder)), fs(std::move(fileSystem)), clock(UnixSeconds)
{
    if (!fs) fs = std::make_shared<PosixPrefFileSystem>();
    if (this->folder.empty()) this->folder = DefaultFolder();
    filePath = this->folder + "/" + kFileName;
    // Named per process: two writers never share a temporary file, even without the lock.
    tempPath = filePath + kTempMarker + std::to_string(::getpid());
}

FilePrefBackend::~FilePrefBackend()
{
    if (lockHandle >= 0) fs->UnlockFolder(lockHandle);
}

PrefMap FilePrefBackend::Load()
{
    if (std::error_code error = fs->CreateFolder(folder)) {
        Log::Error(kChannel, "cannot create the preference folder " + folder + ": " + error.message() +
                                 "; progress will not be saved");
        return {};
    }
    if (lockHandle < 0) {
        if (std::error_code error = fs->LockFolder(folder, lockHandle)) {
            if (error == std::errc::resource_unavailable_try_again) {
                heldElsewhere = true;
                savingDisabled = true;
                Log::Error(kChannel, "another copy of the game is running with the save folder " + folder +
                                         "; this one neither reads nor writes it");
                return {};
            }
            // A read-only folder cannot hold the lock file either; saving reports that folder itself.
            Log::Warning(kChannel, "cannot lock the save folder " + folder + " (" + error.message() +
                                       "); a second copy of the game would not be stopped");
        }
    }
    RemoveStaleTempFiles();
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
    if (!parsed.problems.empty()) CopyAside(text, parsed.problems);
    Log::Info(kChannel, "loaded " + std::to_string(parsed.values.size()) + " keys from " + filePath);
    return std::move(parsed.values);
}

void FilePrefBackend::RemoveStaleTempFiles()
{
    // Under the lock no other writer is alive: a temporary file left now is from a run that ended
    // in the middle of a save, and the file it was to replace is still whole.
    // "prefs.json.tmp" is the one name every writer used before the names were per process.
    const std::string prefix = std::string(kFileName) + kTempMarker;
    const std::string shared = std::string(kFileName) + ".tmp";
    if (lockHandle < 0) return;
    for (const std::string& name : fs->ListFolder(folder)) {
        if ((name.rfind(prefix, 0) == 0 || name == shared) && folder + "/" + name != tempPath)
            fs->Remove(folder + "/" + name);
    }
}

std::string FilePrefBackend::FreeAsideName()
{
    std::string base = filePath + ".bad-" + std::to_string(clock());
    std::string aside = base;
    for (int suffix = 1; fs->Exists(aside); ++suffix) {
        if (suffix > kMaxAsideSuffix) return {};
        aside = base + "-" + std::to_string(suffix);
    }
    return aside;
}

bool FilePrefBackend::MoveAside(const std::string& reason)
{
    std::string aside = FreeAsideName();
    if (aside.empty()) {
        savingDisabled = true;
        Log::Error(kChannel, filePath + " " + reason + "; found no free name like " + filePath +
                                 ".bad-<time> to move it to; starting from defaults, and this run "
                                 "will not save, so the file stays as it is");
        return false;
    }
    if (std::error_code error = fs->Rename(filePath, aside)) {
        // Saving now would replace the only copy of whatever the player had.
        savingDisabled = true;
        Log::Error(kChannel, filePath + " " + reason + "; moving it to " + aside + " failed (" +
                                 error.message() +
                                 "); starting from defaults, and this run will not save, so the file "
                                 "stays as it is");
        return false;
    }
    Log::Error(kChannel, filePath + " " + reason + "; moved it to " + aside + " and starting from defaults");
    return true;
}

bool FilePrefBackend::CopyAside(const std::string& text, const std::vector<std::string>& problems)
{
    // A file of a thousand bad keys still gives one readable line.
    constexpr std::size_t kListed = 5;
    std::string list;
    for (std::size_t i = 0; i < problems.size() && i < kListed; ++i)
        list += (i == 0 ? "" : ", ") + problems[i];
    if (problems.size() > kListed) list += " and " + std::to_string(problems.size() - kListed) + " more";
    const std::string what = filePath + ": " + list + "; " +
                             (problems.size() == 1 ? "that key starts" : "those keys start") +
                             " from the default, every other key is kept";
    std::string aside = FreeAsideName();
    std::error_code error = aside.empty() ? std::make_error_code(std::errc::file_exists) : std::error_code{};
    PrefFileSystem::Handle handle = -1;
    if (!error) error = fs->CreateFile(aside, handle);
    if (!error) {
        error = fs->Write(handle, text);
        if (!error) error = fs->Sync(handle);
        std::error_code closeError = fs->Close(handle);
        if (!error) error = closeError;
        if (!error) error = fs->SyncFolder(folder);
        if (error) fs->Remove(aside);
    }
    if (error) {
        // The next save would drop those values for good; without a copy the file must stay.
        savingDisabled = true;
        Log::Error(kChannel, what + "; keeping a copy of the file failed (" + error.message() +
                                 "), so this run will not save and the file stays as it is");
        return false;
    }
    Log::Error(kChannel, what + "; the file as it was is kept as " + aside);
    return true;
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
    if (savingDisabled) return false; // said once, when it was decided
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

    if (lastSaveFailed)
        Log::Info(kChannel, "saved " + filePath + " again");
    else if (Log::Enabled(kChannel, LogLevel::Debug))
        Log::Debug(kChannel, "saved " + std::to_string(values.size()) + " keys to " + filePath);
    lastSaveFailed = false;
    return true;
}

} // namespace engine
