# Fuzz targets (the linux-fuzz preset, clang's libFuzzer): each target is also one CTest entry that
# runs a fixed number of inputs, starting from its seed folders, so the tests catch a crash the
# seeds lead to.

# Scales the inputs every fuzz test runs; raise it on a machine with time to spare.
set(KIT_FUZZ_SCALE 1 CACHE STRING "factor on the inputs each fuzz test runs")

# kit_add_fuzz_target(NAME source... LIBS lib... SEEDS folder... RUNS count): one libFuzzer
# program whose test runs count times KIT_FUZZ_SCALE inputs. The corpus it grows is kept in the
# build folder; the seed folders are only read.
function(kit_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "RUNS" "LIBS;SEEDS" ${ARGN})
  math(EXPR runs "${ARG_RUNS} * ${KIT_FUZZ_SCALE}")
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${name}
           COMMAND ${name} -runs=${runs} -seed=1 -max_len=65536 ${corpus} ${ARG_SEEDS})
endfunction()
