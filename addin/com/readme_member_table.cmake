# Fails unless README.md holds, verbatim, the members table that the member table generator prints:
#   cmake -DGENERATOR=member_table_rc -DREADME=README.md -P readme_member_table.cmake
execute_process(COMMAND ${GENERATOR} --markdown OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} --markdown failed: ${status}")
endif()
file(READ ${README} readme)
string(FIND "${readme}" "${table}" position)
if(position EQUAL -1)
  message(FATAL_ERROR "The members table of ${README} differs from the member table; replace it "
                      "with the output of: member_table_rc --markdown")
endif()
