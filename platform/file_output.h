// A stream buffer that writes through a C runtime file and remembers the first failure, so that
// a program can tell at its end whether everything it wrote reached the file.
#pragma once

#include <cstdio>
#include <memory>
#include <streambuf>

namespace platform {

class FileOutput : public std::streambuf {
 public:
  /// Writes to `file`, which close() closes. The bytes wait in this object's own buffer and the
  /// file's buffer is switched off, so no other flush of the file (such as the one std::cerr
  /// makes of the standard output before it writes) can meet a failure this object misses.
  explicit FileOutput(FILE* file);
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;

  /// Writes what is buffered and closes the file; false when this or an earlier write failed.
  bool close();
  /// The error number of the first failure, 0 while there is none.
  int errorNumber() const { return errorNumber_; }

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int_type overflow(int_type byte) override;
  int sync() override;

 private:
  // Large writes: each one costs a system call, which matters when a report is printed.
  static constexpr size_t kBufferBytes = 1 << 20;

  /// Writes `count` bytes to the file; false, keeping the first failure, when they did not all go.
  bool put(const char* bytes, size_t count);
  /// Writes the buffered bytes and empties the buffer.
  bool drain();

  FILE* file_;
  std::unique_ptr<char[]> buffer_;
  int errorNumber_ = 0;
};

}  // namespace platform
