// Paths are handed to the file system as the bytes they were decoded from (UTF-8 where valid).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/file.h"

namespace platform {

FILE* openFile(TextView path, const char* mode) {
  // The system would stop the path at a zero unit and open a file other than the one named.
  if (path.find(u'\0') != TextView::npos) {
    errno = EINVAL;
    return nullptr;
  }
  return std::fopen(pathToBytes(path).c_str(), mode);
}

int64_t sizeHint(FILE* file) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
    return -1;
  // This is the size of the whole file, not what is left after the stream's position.
  return status.st_size;
}

FileForReading::~FileForReading() {
  if (handle_ != -1)
    close(static_cast<int>(handle_));
}

bool FileForReading::open(TextView path) {
  if (path.find(u'\0') != TextView::npos) {
    errno = EINVAL;
    return false;
  }
  // O_CLOEXEC keeps the descriptor from passing to a program started by exec. A failed open stores
  // -1, the value for no open file, so the destructor then closes nothing.
  handle_ = ::open(pathToBytes(path).c_str(), O_RDONLY | O_CLOEXEC);
  return handle_ != -1;
}

int64_t FileForReading::sizeHint() const {
  struct stat status;
  if (fstat(static_cast<int>(handle_), &status) != 0 || !S_ISREG(status.st_mode))
    return -1;
  return status.st_size;
}

int64_t FileForReading::read(char* into, size_t count) {
  for (;;) {
    // POSIX leaves the result of a request above SSIZE_MAX to the implementation, hence the cap.
    // Fewer bytes than asked may come back, so a caller that wants them all has to loop, as
    // readToEnd does.
    const ssize_t got = ::read(static_cast<int>(handle_), into, std::min<size_t>(count, SSIZE_MAX));
    // A signal that arrives before any byte is read gives EINTR; the call is repeated, so callers
    // don't see it as a failure.
    if (got >= 0 || errno != EINTR)
      return got;
  }
}

int64_t FileForReading::readAt(int64_t offset, char* into, size_t count) {
  for (;;) {
    // pread takes its own offset and leaves the descriptor's shared position alone, which lets
    // threads read side by side.
    const ssize_t got = ::pread(static_cast<int>(handle_), into, std::min<size_t>(count, SSIZE_MAX),
                                static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR)
      return got;
  }
}

PathKind pathKind(TextView path) {
  struct stat status;
  if (path.find(u'\0') != TextView::npos || stat(pathToBytes(path).c_str(), &status) != 0)
    return {};
  // A folder gives {true, -1}, a regular file of 5 bytes {false, 5}, and a device {false, -1}.
  return {S_ISDIR(status.st_mode), S_ISREG(status.st_mode) ? status.st_size : -1};
}

namespace {

// An inode number is unique only within its device, so both parts are needed.
FileIdentity identityOf(const struct stat& status) {
  return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

int64_t nanoseconds(const struct timespec& time) {
  // Widened before multiplying, so a 32-bit time_t cannot overflow: 2 s and 5 ns give 2000000005.
  return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

bool fileStamp(TextView path, FileStamp& stamp) {
  struct stat status;
  if (path.find(u'\0') != TextView::npos || stat(pathToBytes(path).c_str(), &status) != 0 ||
      !S_ISREG(status.st_mode))
    return false;
  // The status change time also moves when a program sets the modification time back, so such an
  // edit still changes the stamp.
  stamp = {status.st_size, nanoseconds(status.st_mtim), nanoseconds(status.st_ctim),
           identityOf(status)};
  return true;
}

bool fileIdentity(TextView path, FileIdentity& identity) {
  struct stat status;
  // Unlike fileStamp, this accepts folders and devices too.
  if (path.find(u'\0') != TextView::npos || stat(pathToBytes(path).c_str(), &status) != 0)
    return false;
  identity = identityOf(status);
  return true;
}

bool fileIdentity(FILE* file, FileIdentity& identity) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0)
    return false;
  identity = identityOf(status);
  return true;
}

Text errorDescription(int errorNumber) { return utf8ToUtf16(std::strerror(errorNumber)); }

}  // namespace platform
