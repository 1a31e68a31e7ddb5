// The folder a test, benchmark or fuzz program writes its files to: a new one of its own under the
// system's temporary folder, so that programs running side by side (natively, under the
// sanitizers, under Wine) never meet each other's files and no name prepared in the shared folder
// can make a program write elsewhere; removed with everything in it when it goes.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class ScratchFolder {
 public:
  /// Makes the folder; the program stops with a message when it cannot be made.
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const std::filesystem::path& path() const { return path_; }
  /// The path of the file `name` (UTF-8) in the folder.
  std::filesystem::path file(const std::string& name) const;
  /// Removes whatever the folder holds, keeping the folder.
  void clear() const;

 private:
  std::filesystem::path path_;
};

/// This program's folder, made at the first call and removed when the program ends.
const ScratchFolder& programScratchFolder();

}  // namespace platform
