// Every write is checked, and a failure ends the writing: later bytes would be out of order.
#include "platform/file_output.h"

#include <cerrno>

namespace platform {

bool FileOutput::fail() {
  if (errorNumber_ == 0)
    errorNumber_ = errno != 0 ? errno : EIO;
  return false;
}

std::streamsize FileOutput::xsputn(const char* bytes, std::streamsize count) {
  if (errorNumber_ != 0 || !file_)
    return 0;
  errno = 0;
  const size_t written = std::fwrite(bytes, 1, static_cast<size_t>(count), file_);
  if (written != static_cast<size_t>(count))
    fail();
  return static_cast<std::streamsize>(written);
}

FileOutput::int_type FileOutput::overflow(int_type byte) {
  if (traits_type::eq_int_type(byte, traits_type::eof()))
    return traits_type::not_eof(byte);
  const char c = traits_type::to_char_type(byte);
  return xsputn(&c, 1) == 1 ? byte : traits_type::eof();
}

int FileOutput::sync() {
  if (errorNumber_ != 0 || !file_)
    return -1;
  errno = 0;
  return std::fflush(file_) == 0 ? 0 : (fail(), -1);
}

bool FileOutput::close() {
  if (!file_)
    return errorNumber_ == 0;
  const bool flushed = sync() == 0;
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed)
    fail();
  return flushed && closed && errorNumber_ == 0;
}

}  // namespace platform
