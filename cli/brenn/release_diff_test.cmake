# Run as a test of the native builds (cmake -DWRITER=... -DBRENN=... -DWORK=... -P
# release_diff_test.cmake): a vendor update. release_pair_writer writes two releases of a
# generated configuration whose modules differ mostly in the year of their header comment; the
# readable diff folds those into a count and leads with the code changes within its first 40
# lines, and the saved JSON Lines of both releases give the same diff as the folders.

cmake_minimum_required(VERSION 3.25)

# diff(OUTPUT OPERAND...): brenn diff's output; fails the test unless it exits 1 (different).
function(diff output)
  execute_process(COMMAND ${BRENN} diff -j4 ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE text
                  ERROR_VARIABLE errors)
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "brenn diff ${ARGN}: exit ${status}\n${errors}")
  endif()
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${WRITER} ${WORK} 600 RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "release_pair_writer: exit ${status}")
endif()
diff(direct ${WORK}/release1 ${WORK}/release2)
# A list element holding "[" would not be split at ";".
string(REPLACE "[" "(" listed "${direct}")
string(REPLACE "]" ")" listed "${listed}")
string(REPLACE ";" "," listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
list(SUBLIST lines 0 40 first)
list(GET first 0 folded)
if(NOT folded MATCHES "^[0-9]+ modules: comments only \\(--show=comments lists them\\)$")
  message(FATAL_ERROR "the report does not open with the folded count:\n${direct}")
endif()
list(FILTER first INCLUDE REGEX ": module code changed: |: code changed: |: added: ")
list(LENGTH first codeLines)
if(codeLines LESS 20)
  message(FATAL_ERROR "${codeLines} code changes within the first 40 lines:\n${direct}")
endif()
list(GET lines -2 summary)
message(STATUS "${summary}")
if(NOT summary MATCHES
   "^diff: modules: [0-9]+ white space or line ends only, [0-9]+ comments only, [0-9]+ code changed, ")
  message(FATAL_ERROR "unexpected summary: ${summary}")
endif()

foreach(release release1 release2)
  execute_process(COMMAND ${BRENN} --json -j4 --common-modules-from=${WORK}/${release}
                          ${WORK}/${release} OUTPUT_FILE ${WORK}/${release}.jsonl
                  ERROR_QUIET RESULT_VARIABLE status)
  if(status GREATER 1)
    message(FATAL_ERROR "brenn --json ${release}: exit ${status}")
  endif()
endforeach()
diff(saved ${WORK}/release1.jsonl ${WORK}/release2.jsonl)
if(NOT saved STREQUAL direct)
  message(FATAL_ERROR "the saved lines' diff differs from the folders':\n${saved}")
endif()
