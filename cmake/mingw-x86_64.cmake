# Toolchain for the 64-bit Windows build: mingw-w64 x86_64 with posix threads, run under a win64 Wine prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(KIT_MINGW_TRIPLET x86_64-w64-mingw32)
set(KIT_WINEARCH win64)
set(KIT_WINE_WINDOWS_LIB_DIR /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
