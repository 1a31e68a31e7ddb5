// An output file written under a temporary name in its folder and moved over its own name only
// when it is complete: a link planted at the name is replaced, never written through, and a
// write that fails leaves whatever stood there before.
#pragma once

#include <cstdio>
#include <string_view>

#include "platform/text.h"

namespace platform {

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  /// A file never committed is removed.
  ~ReplacingFile() { discard(); }

  /// Creates a new temporary file beside `path`; false with errno set.
  bool open(TextView path);
  /// Buffered; a failure shows in commit().
  void write(std::string_view bytes);
  /// Flushes and closes the temporary file and moves it over the path; false with errno set,
  /// the temporary file removed and the path untouched.
  bool commit();

 private:
  void discard();

  std::FILE* file_ = nullptr;
  int error_ = 0;  ///< errno of the first failure, or 0.
  Text path_;
  Text temporaryPath_;
};

/// Creates `path` for writing, failing if anything, a link included, stands at the name.
std::FILE* createNewFile(TextView path);
/// Moves the file `from` over `to`, replacing what `to` names itself (not what a link leads to).
bool replaceFile(TextView from, TextView to);
bool removeFile(TextView path);
/// Where the folder part of `path` ends: just after its last separator, or 0.
size_t folderPrefixLength(TextView path);

}  // namespace platform
