// The buffer doubles from the size told, so a file that tells its size is read in one call and
// one that does not costs amortised constant work per byte.
#include "platform/file_contents.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>

#include "platform/file.h"

namespace platform {
namespace {

enum class ReadOutcome {
  kRead,         // `bytes` holds the file to its end.
  kTooLong,      // `bytes` holds limit + 1 bytes: the file goes on past the limit.
  kReadFailed,   // the runtime failed a read; errno tells why.
  kOutOfMemory,  // `asked` bytes could not be had.
};

// Reads `file` to its end into `bytes`, starting with room for `sizeHint` (-1 when unknown) and
// doubling; one byte more than told shows the end.
ReadOutcome readToEnd(FILE* file, int64_t sizeHint, int64_t limit, std::string& bytes,
                      int64_t& asked) {
  size_t filled = 0;
  asked = std::min(std::max<int64_t>(sizeHint + 1, 4096), limit + 1);
  for (;;) {
    // Past what a string can hold (a 32-bit process) is past the memory at hand.
    if (static_cast<uint64_t>(asked) > bytes.max_size())
      return ReadOutcome::kOutOfMemory;
    try {
      bytes.resize(static_cast<size_t>(asked));
    } catch (const std::bad_alloc&) {
      return ReadOutcome::kOutOfMemory;
    }
    filled += std::fread(bytes.data() + filled, 1, bytes.size() - filled, file);
    if (filled < bytes.size())
      break;
    if (asked > limit)
      return ReadOutcome::kTooLong;
    asked = std::min(2 * asked, limit + 1);
  }
  bytes.resize(filled);
  return std::ferror(file) ? ReadOutcome::kReadFailed : ReadOutcome::kRead;
}

// Gives the memory of a failed reading back at once: a file cut at the limit held 2 GiB.
void release(std::string& bytes) { std::string().swap(bytes); }

// Puts the runtime's text for errno into `error`, then releases `bytes`; always false.
bool failRead(ErrorText& error, std::string& bytes) {
  error.assign(errorDescription(errno));
  release(bytes);
  return false;
}

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

bool readFileContents(TextView path, std::string& bytes, ErrorText& error, int64_t limit) {
  const std::unique_ptr<FILE, FileCloser> file(openFile(path, "rb"));
  if (!file)
    return failRead(error, bytes);
  // The file is read whole into storage of its own: the runtime's buffer would only add a look
  // at the file and a read of a block at a time, each a system call.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  return readOpenFileContents(file.get(), bytes, error, limit);
}

bool readOpenFileContents(FILE* file, std::string& bytes, ErrorText& error, int64_t limit) {
  const int64_t size = sizeHint(file);
  // Some systems open a folder as a file of enormous size; reading it tells the real reason.
  if (size > limit) {
    release(bytes);
    if (std::fgetc(file) == EOF && std::ferror(file))
      return failRead(error, bytes);
    return failAllocation(error, size);
  }
  int64_t asked = 0;
  switch (readToEnd(file, size, limit, bytes, asked)) {
  case ReadOutcome::kRead:
    return true;
  case ReadOutcome::kReadFailed:
    return failRead(error, bytes);
  case ReadOutcome::kTooLong:
  case ReadOutcome::kOutOfMemory:
    break;
  }
  release(bytes);
  return failAllocation(error, asked);
}

}  // namespace platform
