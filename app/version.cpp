/*
 * Builds the version line from a number and commit fixed at build time.
 */
#include "version.h"

#include "sandmarch_git_commit.h"

namespace sandmarch {

std::string VersionText()
{
    return std::string("sandmarch ") + SANDMARCH_VERSION + " (commit " + SANDMARCH_GIT_COMMIT + ")";
}

} // namespace sandmarch
