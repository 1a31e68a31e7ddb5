# Run as a test of the native builds (cmake -DCFPACK=... -DTARVIK=... -DBRENN=... -DEXAMPLES=...
# -DWORK=... -DPICTURE=... -P demo_configuration_test.cmake): the demo end to end. cfpack builds
# the demo container, tarvik writes its interface and common-module files, brenn xref answers
# the same from the files as from the container, and draws the call graph of the interfaces and
# common modules into PICTURE, a PNG laid out by Graphviz's dot.

cmake_minimum_required(VERSION 3.25)

# run(NAME COMMAND...): runs the command in WORK; fails the test unless it exits 0. Its standard
# output is left in ${NAME}.
function(run name)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: exit ${status}\n${output}${errors}")
  endif()
  set(${name} "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/files)
run(packed ${CFPACK} ${EXAMPLES}/configuration.txt demo.cf)
run(written ${TARVIK} --modules demo.cf files)
run(fromFiles ${BRENN} xref files)
run(fromContainer ${BRENN} xref demo.cf)
# The same lines; the folder lists its files in byte order, the container in its own.
string(REPLACE "demo.cf/" "files/" fromContainer "${fromContainer}")
string(REPLACE "\n" ";" filesLines "${fromFiles}")
string(REPLACE "\n" ";" containerLines "${fromContainer}")
list(SORT filesLines)
list(SORT containerLines)
if(NOT filesLines STREQUAL containerLines)
  message(FATAL_ERROR "xref of the files:\n${fromFiles}\nxref of the container:\n${fromContainer}")
endif()
# Each kind of answer: a call to a procedure that does not exist, an export nobody calls.
foreach(expected "error: Склад.ПроверитьСрокГодности" "note: CommonModules.Выпечка.СписатьБрак"
                 "xref: 5 modules")
  string(FIND "${fromFiles}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "xref does not tell '${expected}':\n${fromFiles}")
  endif()
endforeach()
file(REMOVE ${PICTURE})
run(drawn ${BRENN} xref --graph=${PICTURE} demo.cf)
file(READ ${PICTURE} signature LIMIT 4 HEX)
if(NOT signature STREQUAL "89504e47")
  message(FATAL_ERROR "${PICTURE} is no PNG picture")
endif()
