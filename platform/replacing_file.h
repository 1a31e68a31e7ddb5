// An output file written under a temporary name in its folder and moved over its own name only
// when it is complete: a link planted at the name is replaced, never written through, a write
// that fails leaves whatever stood there before, and a file flushed to disk survives a crash
// whole.
#pragma once

#include <cstdio>
#include <string_view>

#include "platform/text.h"

namespace platform {

/// Whether a commit waits until the file is on the disk: the system otherwise may write the
/// rename before the contents, and a crash then leaves a short file at the name.
enum class Flush { ToSystem, ToDisk };

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  /// A file never committed is removed.
  ~ReplacingFile() { discard(); }

  /// Creates a new temporary file beside `path`, under a name no other thread or process takes;
  /// false with errno set.
  bool open(TextView path, Flush flush = Flush::ToSystem);
  /// Buffered; a failure shows in commit().
  void write(std::string_view bytes);
  /// Flushes and closes the temporary file and moves it over the path, with Flush::ToDisk the
  /// file's contents on the disk before the move and the move after it; false with errno set,
  /// the temporary file removed and the path untouched.
  bool commit();

 private:
  void discard();

  std::FILE* file_ = nullptr;
  Flush flush_ = Flush::ToSystem;
  int error_ = 0;  ///< errno of the first failure, or 0.
  Text path_;
  Text temporaryPath_;
};

/// Creates `path` for writing, failing if anything, a link included, stands at the name.
std::FILE* createNewFile(TextView path);
/// Moves the file `from` over `to`, replacing what `to` names itself (not what a link leads to).
bool replaceFile(TextView from, TextView to);
bool removeFile(TextView path);
/// Writes what the system holds of the open file's contents to the disk; false with errno set.
bool flushToDisk(std::FILE* file);
/// Writes the folder's entries (a rename in it) to the disk where the system keeps them apart
/// from the files'. It comes after the rename, which stands whether or not it succeeds.
void flushFolderToDisk(TextView folder);
/// Where the folder part of `path` ends: just after its last separator, or 0.
size_t folderPrefixLength(TextView path);

}  // namespace platform
