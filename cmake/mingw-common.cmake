# Settings shared by both mingw-w64 toolchains; the including file sets KIT_MINGW_TRIPLET,
# KIT_WINEARCH and KIT_WINE_WINDOWS_LIB_DIR.
#
# What the Windows folders can use:
#   KIT_WIDL        the widl of this architecture (compiles .idl files into headers and .tlb files)
#   KIT_WIDL_FLAGS  the -I for the standard .idl files (libwine-dev) and the -L of the folder that
#                   holds stdole2.tlb; a list, pass it unquoted:
#                   COMMAND ${KIT_WIDL} ${KIT_WIDL_FLAGS} -t -o file.tlb file.idl
#   CMAKE_CROSSCOMPILING_EMULATOR  runs a built program under this build's Wine prefix, in CTest
#                   and in add_custom_command (COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:x>)

# The posix thread model: the win32 model lacks std::mutex, which googletest needs.
set(CMAKE_C_COMPILER ${KIT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KIT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KIT_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KIT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Resource scripts are UTF-8; without the code page windres garbles Cyrillic strings.
set(CMAKE_RC_FLAGS_INIT "--codepage=65001")

# A static runtime: Wine cannot find libstdc++-6.dll, libgcc_s or libwinpthread-1.dll, and a real
# machine would not have them either.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# find_package(ZLIB) must pick libz.a: the import library would make the programs need zlib1.dll,
# which Wine quietly supplies from its builtins while a real machine lacks it.
set(ZLIB_USE_STATIC_LIBS ON)

find_program(KIT_WIDL ${KIT_MINGW_TRIPLET}-widl)
set(KIT_WIDL_FLAGS "-I/usr/include/wine/wine/windows;-L${KIT_WINE_WINDOWS_LIB_DIR}"
    CACHE STRING "widl options: standard .idl files and the folder of stdole2.tlb")

# One Wine prefix per build folder, of this toolchain's architecture.
get_filename_component(KIT_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${KIT_WINE_RUN};${KIT_WINEARCH};${CMAKE_BINARY_DIR}/wine-prefix")
