// Files opened by a UTF-16 path, and the C runtime's description of an error number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/text.h"

namespace platform {

/// Opens `path` with the C runtime mode `mode` ("rb", "wb", ...); null with errno set on failure.
FILE* openFile(TextView path, const char* mode);

/// The size of the open file when the system tells it in advance (a regular file), or -1 (a
/// pipe, a device). Some files tell a size that is not theirs, as those of /proc tell 0, so it
/// is only where a reading starts.
int64_t sizeHint(FILE* file);

/// A file open for reading through the system's own calls, not the C runtime's streams: on
/// Windows the runtime holds one lock of the whole process over each open, system call included,
/// so threads that read files side by side would open them one at a time.
class FileForReading {
 public:
  FileForReading() = default;
  FileForReading(const FileForReading&) = delete;
  FileForReading& operator=(const FileForReading&) = delete;
  ~FileForReading();

  /// Opens `path`; false with errno set.
  bool open(TextView path);
  /// As sizeHint tells it for a stream.
  int64_t sizeHint() const;
  /// Reads at most `count` bytes into `into`: how many it read, 0 at the end, or -1 with errno
  /// set.
  int64_t read(char* into, size_t count);
  /// The same from `offset` in the file, leaving where read goes on untouched; threads may read
  /// one file so at once.
  int64_t readAt(int64_t offset, char* into, size_t count);

 private:
  // The file descriptor, or on Windows the handle; -1 when none is open.
  intptr_t handle_ = -1;
};

/// What one look at a path tells: whether it names a folder, and the size of the regular file
/// it names (-1 for anything else, and where it names nothing).
struct PathKind {
  bool isFolder = false;
  int64_t fileSize = -1;
};

/// What `path` names, following links.
PathKind pathKind(TextView path);

/// What tells one file from another whatever the path that names it: the device (the volume)
/// and the file's number on it.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t file = 0;
  bool operator==(const FileIdentity& other) const {
    return device == other.device && file == other.file;
  }
};

/// What one look at a file tells of its contents without reading them: their size, when they
/// last changed and when the file's attributes last did (nanoseconds since 1970 on the system's
/// clock; the attributes' 0 where the system keeps no such time), and the file's identity.
struct FileStamp {
  int64_t size = 0;
  int64_t modified = 0;
  int64_t changed = 0;
  FileIdentity identity;
  bool operator==(const FileStamp& other) const {
    return size == other.size && modified == other.modified && changed == other.changed &&
           identity == other.identity;
  }
};

/// The stamp of the regular file `path` names, following links; false for anything else.
bool fileStamp(TextView path, FileStamp& stamp);

/// The identity of the existing file `path` names; false when there is none to be had.
bool fileIdentity(TextView path, FileIdentity& identity);
/// The identity of an open file.
bool fileIdentity(FILE* file, FileIdentity& identity);

/// The C runtime's message text for the error number `errorNumber`.
Text errorDescription(int errorNumber);

}  // namespace platform
