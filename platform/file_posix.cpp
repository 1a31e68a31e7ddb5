// Paths are handed to the file system as UTF-8.
#include <cstring>

#include "platform/file.h"

namespace platform {

FILE* openFile(TextView path, const char* mode) {
  return std::fopen(utf16ToUtf8(path).c_str(), mode);
}

Text errorDescription(int errorNumber) { return utf8ToUtf16(std::strerror(errorNumber)); }

}  // namespace platform
