/*
 * Finds the folder of data files on first use and joins relative names onto it. One string behind
 * one mutex holds the answer: AssetRoot fills it when it is empty, AssetPath builds on AssetRoot,
 * and SetAssetRoot replaces it. Empty means not searched yet, so setting an empty root makes the
 * next call search again.
 */
#include "engine/services/asset_path.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::mutex& RootMutex()
{
    static std::mutex m;
    return m;
}
std::string& RootSlot()
{
    static std::string root;
    return root;
}

bool LooksLikeAssetFolder(const fs::path& p)
{
    // With an error_code these calls return false for a missing or unreadable path instead of
    // throwing, so a failed candidate just sends the search on.
    std::error_code ec;
    return fs::is_regular_file(p / "config.json", ec) || fs::is_directory(p / "i18n", ec);
}

std::string FindRoot()
{
    if (const char* env = std::getenv("SANDMARCH_ASSETS"); env && env[0] != '\0') return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        // A game unpacked in one folder keeps assets/ next to the binary.
        if (LooksLikeAssetFolder(dir / "assets")) return (dir / "assets").string();
        // An installed game (bin/sandmarch, share/sandmarch/), wherever its prefix was moved to.
        fs::path installed = (dir / SANDMARCH_DATA_FROM_BIN).lexically_normal();
        if (LooksLikeAssetFolder(installed)) return installed.string();
        // A build tree: build/<preset>/sandmarch below the checkout.
        for (int up = 1; up < 4 && dir != dir.parent_path(); ++up) {
            // From /src/build/debug the three steps test /src/build, /src and the file system
            // root.
            dir = dir.parent_path();
            if (LooksLikeAssetFolder(dir / "assets")) return (dir / "assets").string();
        }
    }
    if (LooksLikeAssetFolder(SANDMARCH_INSTALL_DATA_DIR)) return SANDMARCH_INSTALL_DATA_DIR;
    // The last resort is returned untested; it is not empty, so the slot counts as filled
    // afterwards.
    return std::string(SANDMARCH_SOURCE_DIR) + "/assets";
}

} // namespace

std::string AssetRoot()
{
    std::lock_guard lock(RootMutex());
    std::string& root = RootSlot();
    if (root.empty()) {
        root = FindRoot();
        while (root.size() > 1 && root.back() == '/') root.pop_back();
    }
    return root;
}

std::string AssetPath(std::string_view relative)
{
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    std::string path = AssetRoot();
    path += '/';
    path += relative;
    return path;
}

void SetAssetRoot(std::string root)
{
    std::lock_guard lock(RootMutex());
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    RootSlot() = std::move(root);
}

} // namespace engine
