# Cross-compiling the model for WebAssembly (wasm32-wasi) with Debian's clang 19,
# wasi-libc and libc++ for wasm32. Programs run under Node.js's WASI (web/wasi-run.mjs),
# which CTest and build steps use as the emulator.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# Platform/WASI.cmake: CMake has no platform file of its own for WASI.
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")

set(wasi_target wasm32-wasi)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET ${wasi_target})
set(CMAKE_CXX_COMPILER_TARGET ${wasi_target})
# wasi-libc and libc++ live under /usr/{include,lib}/wasm32-wasi, which clang finds from this root.
set(CMAKE_SYSROOT /usr)

# No exceptions (wasm32's libc++ is built without them) and no unwind tables; every
# function and datum in its own section, so the link keeps only what is reached.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -ffunction-sections -fdata-sections")
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -Wl,--gc-sections")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(BROLVENT_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${BROLVENT_NODE};--no-warnings;${CMAKE_CURRENT_LIST_DIR}/../web/wasi-run.mjs")
