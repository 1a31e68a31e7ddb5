# The README's tables that are generated from the tables the programs are built from (the
# add-in's members, the options of each command): a test per table fails when the README differs,
# and the target readme_tables writes every table into the README anew:
#   cmake --build --preset linux --target readme_tables
# Native builds only: the generators run on the build machine.

# kit_readme_table(NAME GENERATOR ARGUMENT): the README holds what the program of the target
# GENERATOR prints when given ARGUMENT.
function(kit_readme_table name generator argument)
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  if(BUILD_TESTING)
    add_test(NAME readme_${name}
             COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:${generator}>
                     -DARGUMENTS=${argument} -DREADME=${PROJECT_SOURCE_DIR}/README.md
                     -P ${PROJECT_SOURCE_DIR}/cmake/readme_table.cmake)
  endif()
  set_property(GLOBAL APPEND PROPERTY KIT_README_TABLES "${generator}" "${argument}")
endfunction()

# kit_add_readme_tables_target(): the target readme_tables, once every table is known; one table
# after another, as they all rewrite the one file.
function(kit_add_readme_tables_target)
  get_property(tables GLOBAL PROPERTY KIT_README_TABLES)
  if(NOT tables)
    return()
  endif()
  set(commands)
  set(generators)
  while(tables)
    list(POP_FRONT tables generator argument)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:${generator}>
         -DARGUMENTS=${argument} -DREADME=${PROJECT_SOURCE_DIR}/README.md -DUPDATE=ON
         -P ${PROJECT_SOURCE_DIR}/cmake/readme_table.cmake)
    list(APPEND generators ${generator})
  endwhile()
  list(REMOVE_DUPLICATES generators)
  add_custom_target(readme_tables ${commands} DEPENDS ${generators} VERBATIM)
endfunction()
