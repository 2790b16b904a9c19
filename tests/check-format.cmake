# The project's own C++ sources (.h and .cpp, wherever they are in the tree, outside build
# folders and installed packages) are formatted as .clang-format says: clang-format reports
# each line it would change and fails.
# Usage: cmake -D SOURCE_DIR=<tree> -P check-format.cmake
cmake_minimum_required(VERSION 3.25)
find_program(CLANG_FORMAT NAMES clang-format-14 clang-format)
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format not found (Debian: clang-format; make test installs it)")
endif()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
# Build folders (the presets' build*, wherever a preset puts them inside the tree, hold a
# CMakeCache.txt) and npm's packages are not the project's.
list(FILTER sources EXCLUDE REGEX "(^|/)node_modules/")
set(own "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" top "${source}")
  if(NOT EXISTS "${SOURCE_DIR}/${top}/CMakeCache.txt")
    list(APPEND own "${source}")
  endif()
endforeach()
list(LENGTH own count)
if(count EQUAL 0)
  message(FATAL_ERROR "no C++ sources found in ${SOURCE_DIR}")
endif()

execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror --style=file ${own}
  WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "clang-format would change the files named above; run: clang-format -i <file>")
endif()
message(STATUS "${count} C++ files formatted as .clang-format says")
