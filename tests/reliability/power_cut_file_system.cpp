/*
 * Models the disk as two name tables that point at shared inodes, each inode holding its text
 * twice, current and synced. Writes touch the current side; Sync carries one inode's text across,
 * SyncFolder carries the name table, and PowerCut rebuilds the current side from what was carried.
 * File operations that change something check the cut first, and once it is reached they fail
 * until PowerCut resets it.
 */
#include "reliability/power_cut_file_system.h"

namespace reliability {

namespace {
std::error_code Gone() { return std::make_error_code(std::errc::io_error); }
} // namespace

bool PowerCutFileSystem::Dead(Step step)
{
    // The flag latches: with a cut before Rename, SyncFolder fails too, although its own step
    // never equals cutAt.
    if (step == cutAt) dead = true;
    return dead;
}

void PowerCutFileSystem::PowerCut()
{
    std::map<std::string, std::shared_ptr<Inode>> survived;
    for (const auto& [name, inode] : keepUnsyncedNames ? names : syncedNames) {
        // A kept name whose data was never synced comes back as an empty file, not as a missing
        // one.
        inode->data = inode->synced;
        survived[name] = inode;
    }
    names = survived;
    syncedNames = survived;
    // Write or Sync on a handle from before the cut now throws from at().
    open.clear();
    cutAt = Step::None;
    dead = false;
}

bool PowerCutFileSystem::Read(const std::string& path, std::string& text) const
{
    auto it = names.find(path);
    if (it == names.end()) return false;
    text = it->second->data;
    return true;
}

std::vector<std::string> PowerCutFileSystem::Names() const
{
    std::vector<std::string> list;
    for (const auto& entry : names) list.push_back(entry.first);
    return list;
}

std::error_code PowerCutFileSystem::ReadFile(const std::string& path, std::string& contents)
{
    if (!Read(path, contents)) return std::make_error_code(std::errc::no_such_file_or_directory);
    return {};
}

bool PowerCutFileSystem::Exists(const std::string& path) { return names.count(path) != 0; }

std::error_code PowerCutFileSystem::CreateFolder(const std::string&) { return {}; }

std::error_code PowerCutFileSystem::CreateFile(const std::string& path, Handle& handle)
{
    if (Dead(Step::Create)) return Gone();
    auto& inode = names[path];
    if (!inode) inode = std::make_shared<Inode>();
    inode->data.clear(); // cut to zero length, and the cut is not durable until synced either
    handle = nextHandle++;
    open[handle] = inode;
    return {};
}

std::error_code PowerCutFileSystem::Write(Handle handle, std::string_view data)
{
    if (Dead(Step::Write)) return Gone();
    open.at(handle)->data.append(data);
    return {};
}

std::error_code PowerCutFileSystem::Sync(Handle handle)
{
    if (Dead(Step::Sync)) return Gone();
    open.at(handle)->synced = open.at(handle)->data;
    return {};
}

std::error_code PowerCutFileSystem::Close(Handle handle)
{
    // The handle is dropped even when the step fails, so the result is taken first and returned
    // last.
    bool gone = Dead(Step::Close);
    open.erase(handle);
    return gone ? Gone() : std::error_code{};
}

std::error_code PowerCutFileSystem::Rename(const std::string& from, const std::string& to)
{
    if (Dead(Step::Rename)) return Gone();
    auto it = names.find(from);
    if (it == names.end()) return std::make_error_code(std::errc::no_such_file_or_directory);
    // Only the current table changes, so until SyncFolder the synced table still has the target's
    // old inode.
    names[to] = it->second;
    names.erase(from);
    return {};
}

std::error_code PowerCutFileSystem::SyncFolder(const std::string&)
{
    if (Dead(Step::SyncFolder)) return Gone();
    syncedNames = names;
    return {};
}

std::error_code PowerCutFileSystem::Remove(const std::string& path)
{
    // Removing has no step of its own: it can't trigger a cut, only fail after one.
    if (dead) return Gone();
    names.erase(path);
    return {};
}

} // namespace reliability
