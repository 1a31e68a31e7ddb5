# Toolchain for the 32-bit Windows build: mingw-w64 i686 with posix threads, run under a win32 Wine prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KIT_MINGW_TRIPLET i686-w64-mingw32)
set(KIT_WINEARCH win32)
set(KIT_WINE_WINDOWS_LIB_DIR /usr/lib/i386-linux-gnu/wine/i386-windows)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
