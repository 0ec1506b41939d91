#pragma once
// What `sandmarch --version` prints: the release number and the commit the program was built from.
#include <string>

namespace sandmarch {

// "sandmarch 0.1.0 (commit 0123456789ab)"; the commit reads "unknown" in a build from a tarball.
std::string VersionText();

} // namespace sandmarch
