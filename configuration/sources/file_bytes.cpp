// File bytes: the C runtime's reads in blocks until the end.
#include "configuration/sources/file_bytes.h"

#include <cerrno>
#include <cstdio>

#include "platform/file.h"

namespace brenn::configuration {

// Reads a file in blocks of 64 KiB until fread returns nothing, which happens at the end and on an
// error alike, so ferror decides between them; bytes read before an error stay in the output.
bool readFileBytes(const std::string& path, std::string& bytes, platform::ErrorText& error) {
  FILE* file = platform::openFile(platform::pathFromBytes(path), "rb");
  if (!file)
    return error.fail(u"%s", platform::errorDescription(errno));
  bytes.clear();
  char buffer[1 << 16];
  size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.append(buffer, read);
  const bool failed = std::ferror(file) != 0;
  // Saved before fclose, which may change errno.
  const int readError = errno;
  std::fclose(file);
  if (failed)
    return error.fail(u"%s", platform::errorDescription(readError));
  return true;
}

}  // namespace brenn::configuration
