# Cross-building the Windows programs with MinGW-w64:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
# The -posix compilers (the win32 thread model has no std::mutex, which the
# tests' framework needs) and a static runtime, so that the .exe files need
# no DLL beside them. Programs built here run under Wine on Linux, which the
# tests use as their emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(TREVANO_WINE NAMES wine wine64)
if(TREVANO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TREVANO_WINE})
endif()
