# Run as a test of the Windows builds (cmake -DOBJDUMP=... -DFOLDER=... -P check_imports.cmake):
# fails when a built program or library imports a DLL of the compiler's runtime or zlib. Wine
# supplies some of these from its builtins, so the tests would pass while a real machine could
# not load the program.

cmake_minimum_required(VERSION 3.25)

# Only the build's own folders: the Wine prefix holds Wine's DLLs and, through its drive
# letters, links to the whole file system.
file(GLOB folders LIST_DIRECTORIES true ${FOLDER}/*)
list(FILTER folders EXCLUDE REGEX "/(CMakeFiles|wine-prefix|googletest|Testing)$")
set(binaries "")
foreach(folder ${folders})
  if(IS_DIRECTORY ${folder})
    file(GLOB_RECURSE found ${folder}/*.exe ${folder}/*.dll)
    list(APPEND binaries ${found})
  endif()
endforeach()
set(failures "")
foreach(binary ${binaries})
  execute_process(COMMAND ${OBJDUMP} -p ${binary} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    string(APPEND failures "${binary}: objdump failed\n")
    continue()
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
  foreach(import ${imports})
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    if(dll MATCHES "^(libstdc\\+\\+|libgcc|libwinpthread|zlib|libz)")
      string(APPEND failures "${binary}: imports ${dll}\n")
    endif()
  endforeach()
endforeach()

list(LENGTH binaries count)
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${count} programs and libraries import no runtime or zlib DLL")
