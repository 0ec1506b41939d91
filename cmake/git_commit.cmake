# Writes OUTPUT, a header defining SANDMARCH_GIT_COMMIT: the commit the source tree SOURCE_DIR is
# checked out at ("-dirty" when it has local changes), or "unknown" when it is not a git checkout
# of its own (a release tarball, even one unpacked inside some other repository) or git is missing.
# The file is only rewritten when the text changes, so an unchanged commit rebuilds nothing.
set(commit "unknown")
find_program(GIT_EXECUTABLE git)
if(GIT_EXECUTABLE)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --show-toplevel
                  OUTPUT_VARIABLE toplevel OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE toplevel_result ERROR_QUIET)
  if(toplevel_result EQUAL 0)
    file(REAL_PATH "${toplevel}" toplevel)
    file(REAL_PATH "${SOURCE_DIR}" source)
  endif()
  if(toplevel_result EQUAL 0 AND toplevel STREQUAL source)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --always --abbrev=12 --dirty
                            --exclude=*
                    OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE described_result ERROR_QUIET)
    if(described_result EQUAL 0 AND NOT described STREQUAL "")
      set(commit "${described}")
    endif()
  endif()
endif()
set(text "#pragma once\n#define SANDMARCH_GIT_COMMIT \"${commit}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
