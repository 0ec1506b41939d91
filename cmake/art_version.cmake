# Writes OUTPUT (a header) with one hash over the text of FILES (a ;-list): the version of the code
# that paints the interface art. The art cache keeps one folder per version, so a change to any of
# these files paints afresh. The header is rewritten only when the hash changes.
set(text "")
foreach(file IN LISTS FILES)
  file(READ "${file}" content)
  string(APPEND text "${file}\n${content}\n")
endforeach()
string(SHA256 hash "${text}")
string(SUBSTRING "${hash}" 0 16 hash)
set(header "#pragma once\n// Generated from the sources that paint the interface art; see cmake/art_version.cmake.\n#define SANDMARCH_ART_VERSION \"${hash}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL header)
  file(WRITE "${OUTPUT}" "${header}")
endif()
