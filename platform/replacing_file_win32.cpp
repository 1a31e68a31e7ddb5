// Exclusive creation (CREATE_NEW fails on a reparse point as on any name in use), MoveFileExW,
// which replaces a reparse point itself instead of the file it leads to and, written through,
// returns once the move is on the disk, and FlushFileBuffers for the file's contents.
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>

#include "platform/replacing_file.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

// The C runtime's error numbers for the system's errors a move can give.
int errnoOf(DWORD error) {
  switch (error) {
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND:
    return ENOENT;
  case ERROR_ACCESS_DENIED:
  case ERROR_SHARING_VIOLATION:
    return EACCES;
  case ERROR_FILENAME_EXCED_RANGE:
    return ENAMETOOLONG;
  case ERROR_DISK_FULL:
    return ENOSPC;
  default:
    return EIO;
  }
}

}  // namespace

std::FILE* createNewFile(TextView path) {
  if (path.find(u'\0') != TextView::npos) {
    errno = EINVAL;
    return nullptr;
  }
  const int descriptor = _wopen(toWide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                                _S_IREAD | _S_IWRITE);
  if (descriptor < 0)
    return nullptr;
  std::FILE* file = _fdopen(descriptor, "wb");
  if (!file)
    _close(descriptor);
  return file;
}

bool replaceFile(TextView from, TextView to) {
  if (MoveFileExW(toWide(from).c_str(), toWide(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  errno = errnoOf(GetLastError());
  return false;
}

bool removeFile(TextView path) { return _wunlink(toWide(path).c_str()) == 0; }

bool flushToDisk(std::FILE* file) {
  const intptr_t handle = _get_osfhandle(_fileno(file));
  if (handle != -1 && FlushFileBuffers(reinterpret_cast<HANDLE>(handle)))
    return true;
  errno = handle == -1 ? EBADF : errnoOf(GetLastError());
  return false;
}

// The move written through is on the disk already; a folder has nothing of its own to flush.
void flushFolderToDisk(TextView) {}

size_t folderPrefixLength(TextView path) {
  const size_t separator = path.find_last_of(u"\\/");
  return separator == TextView::npos ? 0 : separator + 1;
}

}  // namespace platform
