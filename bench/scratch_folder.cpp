/*
 * Makes one uniquely named temporary folder on the first scratchFolder call, hands out the same
 * path afterwards, and removes the folder with its contents at normal exit, when the static object
 * is destroyed.
 */
#include "bench/scratch_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace bench {
namespace {

namespace fs = std::filesystem;

class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code failure;
    std::string pattern = (fs::temp_directory_path(failure) / "brenn_bench.XXXXXX").string();
    // mkdtemp replaces the six X in place, so `pattern` must be writable and afterwards holds the
    // real folder name.
    if (failure || !mkdtemp(pattern.data())) {
      std::fprintf(stderr, "cannot make a folder for the benchmark's files: %s\n", pattern.c_str());
      std::exit(1);
    }
    path_ = pattern;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

const fs::path& scratchFolder() {
  static const ScratchFolder folder;
  return folder.path();
}

}  // namespace bench
