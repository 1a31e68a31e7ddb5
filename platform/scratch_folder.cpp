// Making a scratch folder under a name no other program holds.
#include "platform/scratch_folder.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

// create_directory makes the folder only where nothing stands under the name, not even a link,
// so a name taken (by chance or on purpose) just leads to the next one; the folder is then its
// owner's alone, as mkdtemp would make it.
ScratchFolder::ScratchFolder() {
  std::error_code failure;
  const fs::path parent = fs::temp_directory_path(failure);
  std::random_device random;
  for (int attempt = 0; !failure && attempt < 100; ++attempt) {
    const fs::path candidate = parent / ("kit_" + std::to_string(random()));
    if (fs::create_directory(candidate, failure)) {
      std::error_code ignored;
      fs::permissions(candidate, fs::perms::owner_all, ignored);
      path_ = candidate;
      return;
    }
  }
  std::fprintf(stderr, "cannot make a scratch folder under %s: %s\n", parent.u8string().c_str(),
               failure ? failure.message().c_str() : "every name tried is taken");
  std::exit(1);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path ScratchFolder::file(const std::string& name) const { return path_ / fs::u8path(name); }

void ScratchFolder::clear() const {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(path_, ignored))
    fs::remove_all(entry.path(), ignored);
}

const ScratchFolder& programScratchFolder() {
  static const ScratchFolder folder;
  return folder;
}

}  // namespace platform
