# Run as a test of the native builds (cmake -DWRITER=... -DBRENN=... -DWORK=... -DPICTURE=...
# -P hub_graph_test.cmake): the call graph of a hub. configuration_writer writes a generated
# configuration whose common module РаботаСЦенами every other module calls; brenn xref draws the
# hub's neighbourhood within the default node budget, the callers beyond it folded by kind, and
# saves it as PICTURE, a PNG laid out by Graphviz's dot.

cmake_minimum_required(VERSION 3.25)

# run(NAME COMMAND...): runs the command; fails the test unless it exits 0.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: exit ${status}\n${errors}")
  endif()
endfunction()

set(modules 600)
file(REMOVE_RECURSE ${WORK})
run(${WRITER} ${WORK}/configuration ${modules})
set(focus --focus=РаботаСЦенами)
run(${BRENN} xref -j4 --graph=${WORK}/hub.dot ${focus} ${WORK}/configuration)
file(READ ${WORK}/hub.dot dot)
# A list element holding "[" would not be split at ";".
string(REPLACE "[" "(" statements "${dot}")
string(REGEX MATCHALL "\n  [mpk][0-9]+ \\(label=" nodes "${statements}")
list(LENGTH nodes drawn)
if(drawn GREATER 60 OR drawn LESS 30)
  message(FATAL_ERROR "${drawn} nodes drawn of ${modules} modules; the budget is 60")
endif()
if(NOT dot MATCHES "label=\"Documents: [0-9 ]+ modules, [0-9 ]+ calls\"")
  message(FATAL_ERROR "the callers beyond the budget are not folded:\n${dot}")
endif()
file(REMOVE ${PICTURE})
run(${BRENN} xref -j4 --graph=${PICTURE} ${focus} ${WORK}/configuration)
file(READ ${PICTURE} signature LIMIT 4 HEX)
if(NOT signature STREQUAL "89504e47")
  message(FATAL_ERROR "${PICTURE} is no PNG picture")
endif()
