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

# The ways around the include path: a path that reaches the folder, from src/ or relative to the including file, in
# quotes or in angle brackets.
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp
     ${SOURCE_DIR}/benchmarks/*.h ${SOURCE_DIR}/benchmarks/*.cpp ${SOURCE_DIR}/fuzz/*.cpp)
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*internal/search/")
  if(lines)
    list(APPEND failures "${source} includes by its path: ${lines}")
  endif()
endforeach()

# And the folder on the include path of another target.
file(GLOB_RECURSE build_files ${SOURCE_DIR}/src/CMakeLists.txt ${SOURCE_DIR}/tests/CMakeLists.txt
     ${SOURCE_DIR}/benchmarks/CMakeLists.txt ${SOURCE_DIR}/fuzz/CMakeLists.txt ${SOURCE_DIR}/cmake/*.cmake)
list(APPEND build_files ${SOURCE_DIR}/CMakeLists.txt)
foreach(build_file ${build_files})
  file(STRINGS ${build_file} lines REGEX "include_directories.*search/internal")
  foreach(line ${lines})
    if(NOT line MATCHES "^target_include_directories\\((quorin_search|search_tests) PRIVATE ")
      list(APPEND failures "${build_file} gives the search's internals to another target: ${line}")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" message)
  message(FATAL_ERROR "${message}\n${output}")
endif()
