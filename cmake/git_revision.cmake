# Run at every build. Rewrites OUTPUT only when the revision of SOURCE_DIR has changed.
execute_process(
  COMMAND git -C ${SOURCE_DIR} describe --always --exclude=* --abbrev=40 --dirty
  OUTPUT_VARIABLE revision
  RESULT_VARIABLE status
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT status EQUAL 0)
  set(revision unknown)
endif()
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "#pragma once\n\ninline constexpr char GIT_REVISION[] = \"${revision}\";\n")
