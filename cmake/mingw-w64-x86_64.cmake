# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads),
# for Qt itself and for this program. Libraries, headers and CMake packages are
# looked up only in the MinGW sysroot and in the roots the configure line adds
# to CMAKE_FIND_ROOT_PATH (the Windows Qt); programs are the host's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Executables carry the C and C++ runtimes and winpthread: one file, no DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
