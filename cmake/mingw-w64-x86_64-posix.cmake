# Cross-builds the toolset for 64-bit Windows with Debian's mingw-w64.
#
# The compilers are named in full: the "-posix" ones use the POSIX thread
# model, without which std::mutex and std::thread are missing, and the plain
# names follow whichever model was installed last.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOOLSET_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOOLSET_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLSET_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLSET_MINGW_TRIPLET}-windres)

# Libraries and headers come from the mingw sysroot only: never Linux's
# /usr/include or /usr/lib.
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLSET_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program links the C and C++ runtimes and the thread library in, so
# that no mingw DLL has to ship beside it: the programs import system DLLs
# only.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# The test suites and the build's helper programs run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
