# The command-line programs linked with everything they use, the C and C++ runtimes included.
# Editors and scripts start brenn once per file: with nothing left for the dynamic loader to map
# and relocate, `brenn -V` takes about 1.1 ms here against 2.6 ms linked to the shared runtimes.
# The programs look up no users, hosts or character sets, the parts of the C library that a
# static program could not load.
option(KIT_STATIC_PROGRAMS "link the command-line programs statically" OFF)

if(KIT_STATIC_PROGRAMS)
  # The static zlib, which a static link needs; FindZLIB reads this before it searches. A build
  # folder configured before keeps the shared library it found.
  set(ZLIB_USE_STATIC_LIBS ON)
  if(ZLIB_LIBRARY_RELEASE AND NOT ZLIB_LIBRARY_RELEASE MATCHES "\\.a$")
    unset(ZLIB_LIBRARY_RELEASE CACHE)
  endif()
endif()

# Links the program `target` statically when KIT_STATIC_PROGRAMS is on.
function(kit_static_program target)
  if(KIT_STATIC_PROGRAMS)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()
