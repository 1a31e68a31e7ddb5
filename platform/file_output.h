// A stream buffer that writes through a C runtime file and remembers the first failure, so that
// a program can tell at its end whether everything it wrote reached the file.
#pragma once

#include <cstdio>
#include <streambuf>

namespace platform {

class FileOutput : public std::streambuf {
 public:
  /// Writes to `file`, which close() closes; the caller keeps its own buffer, so every write
  /// goes straight to the runtime.
  explicit FileOutput(FILE* file) : file_(file) {}
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;

  /// Flushes and closes the file; false when this or an earlier write failed.
  bool close();
  /// The error number of the first failure, 0 while there is none.
  int errorNumber() const { return errorNumber_; }

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int_type overflow(int_type byte) override;
  int sync() override;

 private:
  /// Keeps the first failure's error number; always false.
  bool fail();

  FILE* file_;
  int errorNumber_ = 0;
};

}  // namespace platform
