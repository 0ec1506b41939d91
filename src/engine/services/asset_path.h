#pragma once
// Where the game's data files live. The folder is found once, from the executable's own location
// and never from the working folder: SANDMARCH_ASSETS when set, else an "assets" folder next to the
// executable, else the installed data folder beside its bin/ (share/sandmarch), else an "assets"
// folder up to three levels above it (build/<preset>/sandmarch), else the install prefix it was
// built for, else the source tree it was built from.
#include <string>
#include <string_view>

namespace engine {

// Full path of a file under the asset folder, e.g. AssetPath("config.json").
std::string AssetPath(std::string_view relative);
// The asset folder itself, without a trailing slash.
std::string AssetRoot();
// Points the asset folder somewhere else (tests); an empty path finds it again.
void SetAssetRoot(std::string root);

} // namespace engine
