# The host tools of the Windows build: Debian's own Qt 6 of the same release
# (moc, rcc, uic and their CMake packages). One place for both users: an initial
# cache (-C) of scripts/windows-qt when it builds Qt, and included by the
# top-level CMakeLists.txt when the program is cross-built.
set(QT_HOST_PATH "/usr" CACHE PATH "Prefix of the Qt 6 host tools")
if(NOT QT_HOST_PATH_CMAKE_DIR)
  # Debian's multiarch folder, e.g. /usr/lib/x86_64-linux-gnu/cmake.
  file(GLOB host_info LIST_DIRECTORIES true "${QT_HOST_PATH}/lib/*/cmake/Qt6HostInfo")
  if(NOT host_info)
    message(FATAL_ERROR "No Qt 6 host tools under ${QT_HOST_PATH}/lib (Debian: qt6-base-dev; make test-deps installs it)")
  endif()
  list(GET host_info 0 host_info)
  get_filename_component(host_cmake_dir "${host_info}" DIRECTORY)
  set(QT_HOST_PATH_CMAKE_DIR "${host_cmake_dir}" CACHE PATH "CMake packages of the Qt 6 host tools")
endif()
