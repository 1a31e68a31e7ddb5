# diff_headers: the header-only diff library of Debian's libdtl-dev (Myers' O(NP) difference of
# two sequences, with unified hunks). Its folder alone is copied into the build tree and put on
# the include path, so that the Windows builds reach it without /usr/include.
find_path(KIT_DIFF_INCLUDE dtl/dtl.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
file(COPY ${KIT_DIFF_INCLUDE}/dtl DESTINATION ${PROJECT_BINARY_DIR}/diff-include)
add_library(diff_headers INTERFACE)
target_include_directories(diff_headers SYSTEM INTERFACE ${PROJECT_BINARY_DIR}/diff-include)
