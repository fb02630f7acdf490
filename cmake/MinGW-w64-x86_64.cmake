# Cross-compiles for Windows x64 with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix:
# the POSIX thread model, which std::thread and std::mutex need). scripts/windows
# builds Qt and mirelo with it; the folders where Qt and GoogleTest for Windows
# were installed are given as MIRELO_WINDOWS_PREFIXES (a CMake list).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(MIRELO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MIRELO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MIRELO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${MIRELO_MINGW}-windres)
set(CMAKE_AR ${MIRELO_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${MIRELO_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the MinGW root and the given prefixes only,
# never from the Linux system; programs (moc, rcc, uic of Debian's Qt) run on the host.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MIRELO_WINDOWS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/${MIRELO_MINGW} ${MIRELO_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
