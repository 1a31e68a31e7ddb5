// Text files through the platform's file layer.
#include "cli/brenn/text_file.h"

#include <cerrno>
#include <cstdio>

#include "platform/file.h"
#include "platform/file_contents.h"
#include "platform/text.h"

namespace brenn::cli {

bool writeTextFile(const std::string& path, const std::string& text, std::string& error) {
  FILE* file = platform::openFile(platform::pathFromBytes(path), "wb");
  if (!file) {
    error = path + ": " + platform::utf16ToUtf8(platform::errorDescription(errno));
    return false;
  }
  // The error of the step that failed: a full disk shows at the write or only at the close,
  // when the buffered text goes out.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  const int closeError = errno;
  if (written && closed)
    return true;
  error = path + ": " +
          platform::utf16ToUtf8(platform::errorDescription(written ? closeError : writeError));
  return false;
}

bool readTextFile(const std::string& path, std::string& text, std::string& error) {
  platform::ErrorText failure;
  const bool read = path == "-"
                        ? platform::readOpenFileContents(stdin, text, failure, platform::kAnyLength)
                        : platform::readFileContents(platform::pathFromBytes(path), text, failure,
                                                     platform::kAnyLength);
  if (!read)
    error = path + ": " + platform::utf16ToUtf8(failure.text());
  return read;
}

}  // namespace brenn::cli
