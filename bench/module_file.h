// A module written to a temporary file for a benchmark, removed when the object goes.
#pragma once

#include <cstdio>
#include <string>

#include "platform/file.h"
#include "platform/text.h"

namespace bench {

class ModuleFile {
 public:
  /// Writes `bytes` to /tmp/<prefix>_<name>.txt.
  ModuleFile(const std::string& bytes, const std::string& prefix, const std::string& name)
      : path_(platform::utf8ToUtf16("/tmp/" + prefix + "_" + name + ".txt")), size_(bytes.size()) {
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

}  // namespace bench
