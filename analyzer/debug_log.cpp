// The debug log, written in binary mode so that the line breaks are CR LF on every target.
#include "analyzer/debug_log.h"

#include <cerrno>

#include "platform/file.h"

namespace brenn {

bool DebugLog::open(platform::TextView path, Mode mode, platform::ErrorText& error) {
  // Also clears a write error left by the previous file, so it cannot be reported against the new
  // one.
  close();
  file_ = platform::openFile(path, mode == Mode::Append ? "ab" : "wb");
  if (!file_) {
    error.assign(platform::errorDescription(errno));
    return false;
  }
  return true;
}

bool DebugLog::close(platform::ErrorText& error) {
  if (file_) {
    // Cleared first so that an old value is not taken for this failure; if the runtime sets none,
    // EIO stands in. An earlier write error keeps precedence.
    errno = 0;
    if (std::fclose(file_) != 0 && writeError_ == 0)
      writeError_ = errno != 0 ? errno : EIO;
  }
  // The stream is gone after `fclose` even if that failed, so a second close finds no file and
  // succeeds.
  file_ = nullptr;
  const int failure = writeError_;
  writeError_ = 0;
  if (failure == 0)
    return true;
  error.assign(platform::errorDescription(failure));
  return false;
}

void DebugLog::close() {
  platform::ErrorText ignored;
  close(ignored);
}

void DebugLog::put(std::string_view bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() && writeError_ == 0)
    writeError_ = errno != 0 ? errno : EIO;
}

void DebugLog::write(platform::TextView text) { writeBytes(platform::utf16ToCp1251(text)); }

void DebugLog::writeBytes(std::string_view bytes) {
  if (!file_)
    return;
  // "a\nb" is written as "a", CR LF, "b"; a final line feed ends the loop without an extra piece.
  for (size_t start = 0; start < bytes.size();) {
    const size_t lineFeed = bytes.find('\n', start);
    const size_t stop = lineFeed == std::string_view::npos ? bytes.size() : lineFeed;
    put(bytes.substr(start, stop - start));
    if (lineFeed == std::string_view::npos)
      break;
    put("\r\n");
    start = lineFeed + 1;
  }
}

}  // namespace brenn
