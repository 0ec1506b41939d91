# Writes OUTPUT (a header) defining MACRO as one hash over the text of FILES (a ;-list): the version
# of the code that makes some data the game keeps between runs (WHAT). The kept data is looked up
# under this version, so a change to any of these files makes it afresh. The header is rewritten only
# when the hash changes.
set(text "")
foreach(file IN LISTS FILES)
  file(READ "${file}" content)
  string(APPEND text "${file}\n${content}\n")
endforeach()
string(SHA256 hash "${text}")
string(SUBSTRING "${hash}" 0 16 hash)
set(header "#pragma once\n// Generated from the sources that make ${WHAT}; see cmake/source_hash.cmake.\n#define ${MACRO} \"${hash}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL header)
  file(WRITE "${OUTPUT}" "${header}")
endif()
