# One home for each deliverable's version: the header generated here is what its programs print,
# what the add-in's Version member returns and what its resource scripts carry.
set(KIT_GENERATED_INCLUDE ${PROJECT_BINARY_DIR}/generated)

# kit_version_header(DELIVERABLE MACRO VERSION): writes generated/DELIVERABLE_version.h.
function(kit_version_header deliverable macro version)
  set(KIT_VERSION_OF ${deliverable})
  set(KIT_VERSION_MACRO ${macro})
  set(KIT_VERSION_TEXT ${version})
  string(REPLACE "." ", " KIT_VERSION_FIELDS ${version})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.in
                 ${KIT_GENERATED_INCLUDE}/${deliverable}_version.h @ONLY)
endfunction()

kit_version_header(brennparser BRENNPARSER_VERSION 1.0.0.7)
kit_version_header(tarvik TARVIK_VERSION 1.0.0.5)
include_directories(${KIT_GENERATED_INCLUDE})
