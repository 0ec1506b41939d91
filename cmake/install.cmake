# What `cmake --install` puts where (GNUInstallDirs): the program in bin/, its data in
# share/sandmarch/, and what a desktop needs to show it in its menu: the desktop entry, icons drawn
# by the game's own painters, AppStream metainfo and a man page made from --help.

# Where the published screenshots of the metainfo live (the same pictures as docs/screens).
set(SANDMARCH_HOMEPAGE "https://sandmarch.example.com" CACHE STRING "Home page named in the AppStream metainfo")
set(SANDMARCH_SCREENSHOTS_URL "${SANDMARCH_HOMEPAGE}/screens" CACHE STRING
    "Address of the folder holding docs/screens/*.png, for the AppStream metainfo")

set(SANDMARCH_APP_ID com.sandmarch.game)
set(SANDMARCH_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# The icons: the first soldier's shop portrait, painted once per size at build time.
add_executable(sandmarch_make_icons tools/make_icons.cpp)
target_link_libraries(sandmarch_make_icons PRIVATE sandmarch_content stb)
set(ICON_FOLDER ${CMAKE_BINARY_DIR}/icons)
set(ICON_FILES)
foreach(size ${SANDMARCH_ICON_SIZES})
  list(APPEND ICON_FILES ${ICON_FOLDER}/hicolor/${size}x${size}/apps/sandmarch.png)
endforeach()
add_custom_command(OUTPUT ${ICON_FILES}
                   COMMAND sandmarch_make_icons ${ICON_FOLDER} sandmarch ${SANDMARCH_ICON_SIZES}
                   DEPENDS sandmarch_make_icons
                   COMMENT "Painting the program icons" VERBATIM)
add_custom_target(sandmarch_icons ALL DEPENDS ${ICON_FILES})

# The man page, from --help, with the sections --help has no room for. It carries the release
# number, not the commit, so it only changes when the options do.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(HELP2MAN AND GZIP)
  set(MAN_PAGE ${CMAKE_BINARY_DIR}/generated/sandmarch.6.gz)
  add_custom_command(
    OUTPUT ${MAN_PAGE}
    COMMAND ${HELP2MAN} --no-info --section=6 --manual=Games --version-string=${PROJECT_VERSION}
            "--name=carve channels in the sand and march your crowd to the castle"
            --include=${CMAKE_SOURCE_DIR}/dist/sandmarch.h2m
            --output=${CMAKE_BINARY_DIR}/generated/sandmarch.6 $<TARGET_FILE:sandmarch>
    # -n: no time stamp in the archive, so the same page gives the same bytes.
    COMMAND ${GZIP} -9nf ${CMAKE_BINARY_DIR}/generated/sandmarch.6
    DEPENDS sandmarch ${CMAKE_SOURCE_DIR}/dist/sandmarch.h2m
    COMMENT "Writing the man page sandmarch.6" VERBATIM)
  add_custom_target(sandmarch_man ALL DEPENDS ${MAN_PAGE})
  install(FILES ${MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man or gzip not found: the man page is not built or installed (scripts/install-deps installs help2man)")
endif()

configure_file(dist/${SANDMARCH_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/generated/${SANDMARCH_APP_ID}.metainfo.xml @ONLY)

install(TARGETS sandmarch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${SANDMARCH_INSTALL_DATA_SUBDIR})
install(FILES dist/${SANDMARCH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/generated/${SANDMARCH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${SANDMARCH_ICON_SIZES})
  install(FILES ${ICON_FOLDER}/hicolor/${size}x${size}/apps/sandmarch.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES README.md docs/automation.md docs/levels.md docs/carving.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Everything the rules above install, for builds that want only that (scripts/package).
add_custom_target(sandmarch_dist)
add_dependencies(sandmarch_dist sandmarch sandmarch_icons)
if(TARGET sandmarch_man)
  add_dependencies(sandmarch_dist sandmarch_man)
endif()
