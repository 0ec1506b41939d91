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
    std::error_code ec;
    return fs::is_regular_file(p / "config.json", ec) || fs::is_directory(p / "i18n", ec);
}

std::string FindRoot()
{
    if (const char* env = std::getenv("SANDMARCH_ASSETS"); env && env[0] != '\0') return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // An installed game keeps assets/ next to the binary; a build tree is build/<preset>/.
        fs::path dir = exe.parent_path();
        for (int up = 0; up < 4 && !dir.empty(); ++up) {
            if (LooksLikeAssetFolder(dir / "assets")) return (dir / "assets").string();
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
    }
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
