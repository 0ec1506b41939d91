# The Debian package (scripts/package): what cmake --install puts in place, under /usr, with the
# dependencies read from the shared libraries the program links (dpkg-shlibdeps) plus those it
# only opens at run time.
set(SANDMARCH_MAINTAINER "The Sandmarch developers <sandmarch@sandmarch.example.com>" CACHE STRING
    "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sandmarch)
set(CPACK_PACKAGE_VENDOR "The Sandmarch developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${SANDMARCH_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual game: carve channels in the sand and march your crowd to the castle")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SANDMARCH_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Drag the mouse across the sand to carve channels, and a crowd of soldiers marches through them.
Gates multiply or thin the crowd, traps kill, standing recruits join, and enemies and a boss fight
back. The crowd ends on finish stairs whose highest step sets the coin reward. Between the levels:
a shop of characters, a key room of chests, boosts, and sound and vibration settings.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens the GL and EGL loaders at run time, so no linked library names them; the interface
# text is drawn with DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-dejavu-core")
include(CPack)
