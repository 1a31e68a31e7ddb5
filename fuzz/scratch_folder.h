// A folder of its own under the temporary directory for the files a fuzz target writes,
// emptied after every input so that a long run leaves nothing behind.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/text.h"

namespace fuzz {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kit-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      std::abort();
    path_ = pattern;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  platform::Text path() const { return platform::utf8ToUtf16(path_.string()); }
  /// The path of a file in the folder.
  platform::Text file(const char* name) const {
    return platform::utf8ToUtf16((path_ / name).string());
  }

  /// Removes whatever the last input wrote.
  void clear() const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
      std::filesystem::remove_all(entry.path(), ignored);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace fuzz
