// Where the output files of a read go: a folder on disk, or memory for tools that want the texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/error_text.h"
#include "platform/replacing_file.h"
#include "platform/text.h"

namespace tarvik {

/// Receives one file at a time: begin, any number of writes, end.
class OutputFiles {
 public:
  virtual ~OutputFiles() = default;
  /// Starts the file `fileName`; false with the message in `error`.
  virtual bool begin(platform::TextView fileName, platform::ErrorText& error) = 0;
  virtual void write(std::string_view bytes) = 0;
  /// Completes the file begun last; false with the message in `error`.
  virtual bool end(platform::ErrorText& error) = 0;
};

/// One module-like text and the name of its file.
struct ModuleText {
  platform::Text fileName;
  std::string bytes;
};

/// Files collected in memory, in the order they were written.
class MemoryOutput : public OutputFiles {
 public:
  explicit MemoryOutput(std::vector<ModuleText>& files) : files_(files) {}

  bool begin(platform::TextView fileName, platform::ErrorText&) override {
    files_.push_back({platform::Text(fileName), {}});
    return true;
  }
  void write(std::string_view bytes) override { files_.back().bytes.append(bytes); }
  bool end(platform::ErrorText&) override { return true; }

 private:
  std::vector<ModuleText>& files_;
};

/// Files in a folder given exactly as the user typed it. Each file is written under a name of
/// its own and moved over its final name when complete, so a link planted at the name is
/// replaced, not followed; messages are the runtime's description of the error.
class FolderOutput : public OutputFiles {
 public:
  explicit FolderOutput(platform::TextView folder) : folder_(folder) {}

  bool begin(platform::TextView fileName, platform::ErrorText& error) override;
  void write(std::string_view bytes) override { file_.write(bytes); }
  bool end(platform::ErrorText& error) override;

 private:
  platform::Text folder_;
  platform::ReplacingFile file_;
};

}  // namespace tarvik
