// Paths are handed to the C runtime and the system as wide strings.
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>
#include <wchar.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/error_number_win32.h"
#include "platform/file.h"
#include "platform/wide_text.h"

namespace platform {

FILE* openFile(TextView path, const char* mode) {
  // The system would stop the path at a zero unit and open a file other than the one named.
  if (path.find(u'\0') != TextView::npos) {
    errno = EINVAL;
    return nullptr;
  }
  const std::wstring widePath = toWide(path);
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(widePath.c_str(), wideMode.c_str());
}

namespace {

HANDLE handleOf(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

FileForReading::~FileForReading() {
  if (handle_ != -1)
    CloseHandle(handleOf(handle_));
}

bool FileForReading::open(TextView path) {
  if (path.find(u'\0') != TextView::npos) {
    errno = EINVAL;
    return false;
  }
  // Shared as the C runtime shares the files it opens for reading.
  const HANDLE file =
      CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = errorNumberOf(GetLastError());
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
  return true;
}

int64_t FileForReading::sizeHint() const {
  LARGE_INTEGER size;
  if (GetFileType(handleOf(handle_)) != FILE_TYPE_DISK ||
      GetFileSizeEx(handleOf(handle_), &size) == 0)
    return -1;
  return size.QuadPart;
}

int64_t FileForReading::read(char* into, size_t count) {
  constexpr size_t kMostPerCall = 1u << 30;
  DWORD got = 0;
  if (ReadFile(handleOf(handle_), into, static_cast<DWORD>(std::min(count, kMostPerCall)), &got,
               nullptr) != 0)
    return got;
  const DWORD failure = GetLastError();
  // The writer of a pipe has closed it: its end.
  if (failure == ERROR_BROKEN_PIPE || failure == ERROR_HANDLE_EOF)
    return 0;
  errno = errorNumberOf(failure);
  return -1;
}

// An offset given with a handle opened for plain reads reads there and waits for the bytes.
int64_t FileForReading::readAt(int64_t offset, char* into, size_t count) {
  constexpr size_t kMostPerCall = 1u << 30;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD got = 0;
  if (ReadFile(handleOf(handle_), into, static_cast<DWORD>(std::min(count, kMostPerCall)), &got,
               &at) != 0)
    return got;
  const DWORD failure = GetLastError();
  if (failure == ERROR_HANDLE_EOF)
    return 0;
  errno = errorNumberOf(failure);
  return -1;
}

int64_t sizeHint(FILE* file) {
  struct _stat64 status;
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)
    return -1;
  return status.st_size;
}

PathKind pathKind(TextView path) {
  struct _stat64 status;
  if (path.find(u'\0') != TextView::npos || _wstat64(toWide(path).c_str(), &status) != 0)
    return {};
  const int type = status.st_mode & _S_IFMT;
  return {type == _S_IFDIR, type == _S_IFREG ? status.st_size : -1};
}

namespace {

bool identityOf(HANDLE file, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(file, &information) == 0)
    return false;
  identity = {
      information.dwVolumeSerialNumber,
      (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
  return true;
}

// A file time (100 ns units since 1601) in nanoseconds since 1970.
int64_t nanoseconds(const FILETIME& time) {
  constexpr int64_t kFrom1601To1970 = 116444736000000000;
  const int64_t units =
      static_cast<int64_t>(static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
  return (units - kFrom1601To1970) * 100;
}

// The file `path` names, opened for its attributes only, which can be read even of a file others
// hold open; INVALID_HANDLE_VALUE when there is none.
HANDLE openForAttributes(TextView path) {
  if (path.find(u'\0') != TextView::npos)
    return INVALID_HANDLE_VALUE;
  return CreateFileW(toWide(path).c_str(), 0,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

// The handle's information holds the size, the time of the last write and the identity at once;
// the system keeps no time of the attributes' change there, which stays 0.
bool fileStamp(TextView path, FileStamp& stamp) {
  const HANDLE file = openForAttributes(path);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  BY_HANDLE_FILE_INFORMATION information;
  const bool known = GetFileInformationByHandle(file, &information) != 0 &&
                     (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(file);
  if (!known)
    return false;
  stamp.size = static_cast<int64_t>(static_cast<uint64_t>(information.nFileSizeHigh) << 32 |
                                    information.nFileSizeLow);
  stamp.modified = nanoseconds(information.ftLastWriteTime);
  stamp.changed = 0;
  stamp.identity = {
      information.dwVolumeSerialNumber,
      (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
  return true;
}

bool fileIdentity(TextView path, FileIdentity& identity) {
  const HANDLE file = openForAttributes(path);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  const bool known = identityOf(file, identity);
  CloseHandle(file);
  return known;
}

bool fileIdentity(FILE* file, FileIdentity& identity) {
  const intptr_t handle = _get_osfhandle(_fileno(file));
  return handle != -1 && identityOf(reinterpret_cast<HANDLE>(handle), identity);
}

Text errorDescription(int errorNumber) {
  const wchar_t* message = _wcserror(errorNumber);
  Text text;
  for (const wchar_t* p = message; p && *p; ++p)
    text.push_back(static_cast<char16_t>(*p));
  return text;
}

}  // namespace platform
