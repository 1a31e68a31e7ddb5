// The runtime's own mapping of the system errors a file or a folder can meet.
#include "platform/error_number_win32.h"

#include <errno.h>

namespace platform {

int errorNumberOf(DWORD systemError) {
  // Each system error has one row, so the order of rows does not affect the result. Several errors
  // may share a number: ERROR_SHARING_VIOLATION and ERROR_LOCK_VIOLATION both give EACCES.
  static const struct {
    DWORD systemError;
    int errorNumber;
  } kErrorNumbers[] = {
      {ERROR_FILE_NOT_FOUND, ENOENT},       {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_INVALID_DRIVE, ENOENT},        {ERROR_BAD_NETPATH, ENOENT},
      {ERROR_BAD_NET_NAME, ENOENT},         {ERROR_BAD_PATHNAME, ENOENT},
      {ERROR_FILENAME_EXCED_RANGE, ENOENT}, {ERROR_NO_MORE_FILES, ENOENT},
      {ERROR_ACCESS_DENIED, EACCES},        {ERROR_SHARING_VIOLATION, EACCES},
      {ERROR_LOCK_VIOLATION, EACCES},       {ERROR_NETWORK_ACCESS_DENIED, EACCES},
      {ERROR_TOO_MANY_OPEN_FILES, EMFILE},  {ERROR_INVALID_HANDLE, EBADF},
      {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},    {ERROR_OUTOFMEMORY, ENOMEM},
      {ERROR_BROKEN_PIPE, EPIPE},
  };
  // FileForReading::read takes ERROR_BROKEN_PIPE as the end of input before it asks here, so the
  // EPIPE row serves other callers, such as readAt.
  for (const auto& row : kErrorNumbers) {
    if (row.systemError == systemError)
      return row.errorNumber;
  }
  // An error without a row, ERROR_SUCCESS included, ends here.
  return EINVAL;
}

}  // namespace platform
