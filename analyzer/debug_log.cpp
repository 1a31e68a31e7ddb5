// The debug log, written in binary mode so that the line breaks are CR LF on every target.
#include "analyzer/debug_log.h"

#include <cerrno>

#include "platform/file.h"

namespace brenn {

bool DebugLog::open(platform::TextView path, Mode mode, platform::ErrorText& error) {
  close();
  file_ = platform::openFile(path, mode == Mode::Append ? "ab" : "wb");
  if (!file_) {
    error.assign(platform::errorDescription(errno));
    return false;
  }
  return true;
}

void DebugLog::close() {
  if (file_)
    std::fclose(file_);
  file_ = nullptr;
}

void DebugLog::write(platform::TextView text) { writeBytes(platform::utf16ToCp1251(text)); }

void DebugLog::writeBytes(std::string_view bytes) {
  if (!file_)
    return;
  for (size_t start = 0; start < bytes.size();) {
    const size_t lineFeed = bytes.find('\n', start);
    const size_t stop = lineFeed == std::string_view::npos ? bytes.size() : lineFeed;
    std::fwrite(bytes.data() + start, 1, stop - start, file_);
    if (lineFeed == std::string_view::npos)
      break;
    std::fwrite("\r\n", 1, 2, file_);
    start = lineFeed + 1;
  }
}

}  // namespace brenn
