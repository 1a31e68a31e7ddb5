// Opening and reading the container file with the C runtime.
#include "reader/cf_file.h"

#include <cerrno>
#include <climits>

#include "platform/file.h"

namespace tarvik {

bool CfFile::open(platform::TextView path) {
  close();
  handle_ = platform::openFile(path, "rb");
  if (!handle_) {
    errorText_.assign(platform::errorDescription(errno));
    return false;
  }
  // Positions go through `long`, which is 32 bits on Windows: a file too long for it reports
  // the largest length it can address, and reads past that deliver nothing.
  long end = -1;
  if (std::fseek(handle_, 0, SEEK_END) == 0)
    end = std::ftell(handle_);
  size_ = end < 0 ? LONG_MAX : static_cast<uint64_t>(end);
  position_ = std::fseek(handle_, 0, SEEK_SET) == 0 ? 0 : kUnknownPosition;
  return true;
}

void CfFile::close() {
  if (handle_)
    std::fclose(handle_);
  handle_ = nullptr;
  size_ = 0;
}

size_t CfFile::readAt(uint64_t offset, uint8_t* out, size_t count) {
  if (!handle_ || count == 0 || offset > static_cast<uint64_t>(LONG_MAX))
    return 0;
  // A page's data follows its header, and blocks often follow each other: reads that continue
  // where the last one ended need no seek.
  if (offset != position_ && std::fseek(handle_, static_cast<long>(offset), SEEK_SET) != 0) {
    position_ = kUnknownPosition;
    return 0;
  }
  const size_t delivered = std::fread(out, 1, count, handle_);
  position_ = delivered == count ? offset + count : kUnknownPosition;
  return delivered;
}

}  // namespace tarvik
