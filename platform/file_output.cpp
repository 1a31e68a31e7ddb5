// Every write is checked, and a failure ends the writing: later bytes would be out of order.
#include "platform/file_output.h"

#include <cerrno>
#include <cstring>

namespace platform {

FileOutput::FileOutput(FILE* file) : file_(file), buffer_(new char[kBufferBytes]) {
  if (file_)
    std::setvbuf(file_, nullptr, _IONBF, 0);
  setp(buffer_.get(), buffer_.get() + kBufferBytes);
}

bool FileOutput::put(const char* bytes, size_t count) {
  if (errorNumber_ != 0 || !file_)
    return false;
  errno = 0;
  if (std::fwrite(bytes, 1, count, file_) == count)
    return true;
  errorNumber_ = errno != 0 ? errno : EIO;
  return false;
}

bool FileOutput::drain() {
  const size_t count = static_cast<size_t>(pptr() - pbase());
  setp(buffer_.get(), buffer_.get() + kBufferBytes);
  return count == 0 || put(buffer_.get(), count);
}

std::streamsize FileOutput::xsputn(const char* bytes, std::streamsize count) {
  const size_t size = static_cast<size_t>(count);
  if (size <= static_cast<size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), bytes, size);
    pbump(static_cast<int>(size));
    return count;
  }
  // A piece that does not fit goes out after the buffered bytes, without a copy.
  return drain() && put(bytes, size) ? count : 0;
}

FileOutput::int_type FileOutput::overflow(int_type byte) {
  if (!drain())
    return traits_type::eof();
  if (traits_type::eq_int_type(byte, traits_type::eof()))
    return traits_type::not_eof(byte);
  *pptr() = traits_type::to_char_type(byte);
  pbump(1);
  return byte;
}

int FileOutput::sync() { return drain() ? 0 : -1; }

bool FileOutput::close() {
  if (!file_)
    return errorNumber_ == 0;
  const bool drained = drain();
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed && errorNumber_ == 0)
    errorNumber_ = errno != 0 ? errno : EIO;
  return drained && closed && errorNumber_ == 0;
}

}  // namespace platform
