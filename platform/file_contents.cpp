// The buffer doubles from the size told, so a file that tells its size is read in one call and
// one that does not costs amortised constant work per byte. Files named by a path are read
// through the system's own calls (FileForReading), the standard input through its stream.
#include "platform/file_contents.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/file.h"

namespace platform {
namespace {

enum class ReadOutcome {
  kRead,         // `bytes` holds the file to its end.
  kTooLong,      // `bytes` holds limit + 1 bytes: the file goes on past the limit.
  kReadFailed,   // a read failed; errno tells why.
  kOutOfMemory,  // `asked` bytes could not be had.
};

// Reads a stream of the C runtime (the standard input) as FileForReading reads a file.
struct StreamReading {
  FILE* stream;
  int64_t sizeHint() const { return platform::sizeHint(stream); }
  int64_t read(char* into, size_t count) {
    // A terminal would wait for another end of input.
    if (std::feof(stream))
      return 0;
    const size_t got = std::fread(into, 1, count, stream);
    return got == 0 && std::ferror(stream) ? -1 : static_cast<int64_t>(got);
  }
};

// Reads `file` to its end into `bytes`, starting with room for `sizeHint` (-1 when unknown) and
// doubling; one byte more than told shows the end.
template <class File>
ReadOutcome readToEnd(File& file, int64_t sizeHint, int64_t limit, std::string& bytes,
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
    // A pipe hands over what it holds at a time: the room is filled or the end reached.
    for (int64_t got = 1; got > 0 && filled < bytes.size(); filled += static_cast<size_t>(got)) {
      got = file.read(bytes.data() + filled, bytes.size() - filled);
      if (got < 0)
        return ReadOutcome::kReadFailed;
    }
    if (filled < bytes.size())
      break;
    if (asked > limit)
      return ReadOutcome::kTooLong;
    asked = std::min(2 * asked, limit + 1);
  }
  bytes.resize(filled);
  return ReadOutcome::kRead;
}

// Gives the memory of a failed reading back at once: a file cut at the limit held 2 GiB.
void release(std::string& bytes) { std::string().swap(bytes); }

// Puts the runtime's text for errno into `error`, then releases `bytes`; always false.
bool failRead(ErrorText& error, std::string& bytes) {
  error.assign(errorDescription(errno));
  release(bytes);
  return false;
}

template <class File>
bool readWhole(File& file, std::string& bytes, ErrorText& error, int64_t limit) {
  const int64_t size = file.sizeHint();
  // Some systems open a folder as a file of enormous size; reading it tells the real reason.
  if (size > limit) {
    release(bytes);
    char probe;
    if (file.read(&probe, 1) < 0)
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

}  // namespace

bool readFileContents(TextView path, std::string& bytes, ErrorText& error, int64_t limit) {
  // One open, one look at the size from the open file, reads into storage of its own, one close.
  FileForReading file;
  if (!file.open(path))
    return failRead(error, bytes);
  return readWhole(file, bytes, error, limit);
}

bool readOpenFileContents(FILE* file, std::string& bytes, ErrorText& error, int64_t limit) {
  StreamReading stream{file};
  return readWhole(stream, bytes, error, limit);
}

}  // namespace platform
