// Paths are handed to the file system as UTF-8.
#include <cerrno>
#include <cstring>

#include "platform/file.h"

namespace platform {

FILE* openFile(TextView path, const char* mode) {
  // The system would stop the path at a zero unit and open a file other than the one named.
  if (path.find(u'\0') != TextView::npos) {
    errno = EINVAL;
    return nullptr;
  }
  return std::fopen(utf16ToUtf8(path).c_str(), mode);
}

Text errorDescription(int errorNumber) { return utf8ToUtf16(std::strerror(errorNumber)); }

}  // namespace platform
