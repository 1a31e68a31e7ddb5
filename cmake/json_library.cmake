# json_headers: the header-only JSON library of Debian's nlohmann-json3-dev. Its folder alone is
# copied into the build tree and put on the include path, so that the Windows builds reach it
# without /usr/include, whose other headers are the Linux host's.
find_path(KIT_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${KIT_JSON_INCLUDE}/nlohmann DESTINATION ${PROJECT_BINARY_DIR}/json-include)
add_library(json_headers INTERFACE)
target_include_directories(json_headers SYSTEM INTERFACE ${PROJECT_BINARY_DIR}/json-include)
