# Test registration shared by every folder: the *_test.cpp files of a folder make one GoogleTest
# program and one CTest entry; in the Windows builds CTest runs them through the Wine emulator.
if(BUILD_TESTING)
  if(CMAKE_CROSSCOMPILING)
    # Debian ships googletest only as a native library; the Windows builds compile its sources.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # Its headers reach the tests as system headers (its targets say SYSTEM); its own sources
    # keep their warnings from failing this build.
    set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  else()
    find_package(GTest REQUIRED)
  endif()
endif()

# kit_add_test(NAME source... LIBS lib...): one test program from the given sources.
function(kit_add_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# kit_add_folder_tests(LIBS lib...): all *_test.cpp of the calling folder become one test program,
# named after the folder: platform_test, analyzer_test, addin_com_test.
function(kit_add_folder_tests)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name "${folder}_test")
  kit_add_test(${name} ${tests} ${ARGN})
endfunction()
