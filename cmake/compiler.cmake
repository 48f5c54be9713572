set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Seeded results must not depend on where the compiler chooses to fuse a multiplication with an addition.
add_compile_options(-mavx2 -mfma -ffp-contract=off)
add_compile_options(-Wall -Wextra -Wpedantic -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 reports overlapping copies that cannot happen inside std::string's concatenation.
  add_compile_options(-Wshadow=local -Wno-restrict)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Checks that the fields a mutex guards are touched only under it (core/thread_annotations.h). -Werror makes every
  # finding an error.
  add_compile_options(-Wthread-safety)
endif()

set(QUORIN_SANITIZERS "" CACHE STRING "Comma-separated sanitizers to build with")
if(QUORIN_SANITIZERS)
  add_compile_options(-fsanitize=${QUORIN_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QUORIN_SANITIZERS})
endif()

find_program(CCACHE ccache)
if(CCACHE)
  # Relative paths let every checkout share one cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()
