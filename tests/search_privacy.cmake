# Run by the test search.privacy: fails unless every internal header of the search is out of reach of other libraries.

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target search_privacy_probe -- -k 0
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
set(failures)
foreach(header ${HEADERS})
  cmake_path(GET header FILENAME name)
  # As gcc and clang say it.
  if(NOT output MATCHES "search/${name}: No such file or directory" AND NOT output MATCHES "'search/${name}' file not found")
    list(APPEND failures "search/${name} compiles outside the search")
  endif()
endforeach()
if(status EQUAL 0)
  list(APPEND failures "the probe compiled")
endif()

file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp
     ${SOURCE_DIR}/benchmarks/*.h ${SOURCE_DIR}/benchmarks/*.cpp ${SOURCE_DIR}/fuzz/*.cpp)
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^#include \"search/internal/")
  if(lines)
    list(APPEND failures "${source} includes by its path: ${lines}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" message)
  message(FATAL_ERROR "${message}\n${output}")
endif()
