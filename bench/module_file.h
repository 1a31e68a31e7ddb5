// A module written to a file of the benchmark's folder, removed when the object goes, and
// read back as ParseFile reads it.
#pragma once

#include <cstdio>
#include <string>

#include "analyzer/module_text.h"
#include "platform/error_text.h"
#include "platform/file.h"
#include "platform/file_contents.h"
#include "platform/scratch_folder.h"
#include "platform/text.h"

namespace bench {

class ModuleFile {
 public:
  /// Writes `bytes` to <name>.txt in the benchmark's folder.
  ModuleFile(const std::string& bytes, const std::string& name)
      : path_((platform::programScratchFolder().path() / (name + ".txt")).u16string()),
        size_(bytes.size()) {
    FILE* file = platform::openFile(path_, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  ModuleFile(const ModuleFile&) = delete;
  ModuleFile& operator=(const ModuleFile&) = delete;
  ~ModuleFile() { std::remove(platform::utf16ToUtf8(path_).c_str()); }

  const platform::Text& path() const { return path_; }
  size_t size() const { return size_; }

 private:
  platform::Text path_;
  size_t size_;
};

/// Reads the module file `path` and decodes it, as ParseFile does before it lexes.
inline bool loadModuleText(const platform::Text& path, brenn::ModuleText& text) {
  std::string bytes;
  platform::ErrorText error;
  return platform::readFileContents(path, bytes, error) && text.decode(bytes);
}

}  // namespace bench
