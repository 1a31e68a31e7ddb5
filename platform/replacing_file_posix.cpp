// Exclusive creation without following links, rename(2), which replaces a link itself, and
// fsync(2) of the file and of its folder, whose entries the system writes on their own.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/replacing_file.h"

namespace platform {

std::FILE* createNewFile(TextView path) {
  // c_str() would be cut at an embedded zero and name another file.
  if (path.find(u'\0') != TextView::npos) {
    errno = EINVAL;
    return nullptr;
  }
  // O_EXCL fails with EEXIST on a name in use, which ReplacingFile::open answers with another
  // name.
  const int descriptor =
      ::open(pathToBytes(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0)
    return nullptr;
  std::FILE* file = fdopen(descriptor, "wb");
  // A failed fdopen leaves the descriptor to the caller.
  if (!file)
    ::close(descriptor);
  return file;
}

bool replaceFile(TextView from, TextView to) {
  return std::rename(pathToBytes(from).c_str(), pathToBytes(to).c_str()) == 0;
}

bool removeFile(TextView path) { return ::unlink(pathToBytes(path).c_str()) == 0; }

bool flushToDisk(std::FILE* file) { return ::fsync(fileno(file)) == 0; }

void flushFolderToDisk(TextView folder) {
  const std::string name = folder.empty() ? std::string(".") : pathToBytes(folder);
  const int descriptor = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0)
    return;
  ::fsync(descriptor);
  ::close(descriptor);
}

size_t folderPrefixLength(TextView path) {
  const size_t slash = path.rfind(u'/');
  // "dir/x.txt" gives 4, keeping the slash; "x.txt" gives 0.
  return slash == TextView::npos ? 0 : slash + 1;
}

}  // namespace platform
