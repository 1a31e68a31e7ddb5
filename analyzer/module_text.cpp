// Loading of module files: one read, one UTF-8 decoding pass, then a line cursor.
#include "analyzer/module_text.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "platform/file.h"
#include "platform/file_contents.h"

namespace brenn {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

// The first line feed from `from` on, four units at a time (the first in the low lane, as on the
// little-endian targets): a lane of `x` is zero where the text
// has a line feed, and the borrow trick sets the top bit of exactly the first such lane.
size_t findLineFeed(TextView text, size_t from) {
  constexpr uint64_t kLineFeeds = 0x000A000A000A000Au;
  constexpr uint64_t kLowBits = 0x0001000100010001u;
  constexpr uint64_t kHighBits = 0x8000800080008000u;
  size_t at = from;
  for (; at + 4 <= text.size(); at += 4) {
    uint64_t units = 0;
    std::memcpy(&units, text.data() + at, sizeof units);
    const uint64_t x = units ^ kLineFeeds;
    const uint64_t found = (x - kLowBits) & ~x & kHighBits;
    if (found != 0)
      return at + static_cast<size_t>(__builtin_ctzll(found)) / 16;
  }
  for (; at < text.size(); ++at) {
    if (text[at] == u'\n')
      return at;
  }
  return TextView::npos;
}

}  // namespace

bool ModuleText::load(TextView path) {
  FileHandle file(platform::openFile(path, "rb"));
  if (!file)
    return failRead();
  return read(file.get());
}

bool ModuleText::read(FILE* file) {
  const int64_t size = platform::sizeHint(file);
  // Some systems open a folder as a file of enormous size; reading it tells the real reason.
  if (size > kLongestModule) {
    if (std::fgetc(file) == EOF && std::ferror(file))
      return failRead();
    return platform::failAllocation(errorText_, size);
  }
  std::string bytes;
  int64_t asked = 0;
  switch (platform::readToEnd(file, size, kLongestModule, bytes, asked)) {
  case platform::ReadOutcome::kRead:
    return decode(bytes);
  case platform::ReadOutcome::kReadFailed:
    return failRead();
  case platform::ReadOutcome::kTooLong:
  case platform::ReadOutcome::kOutOfMemory:
    break;
  }
  return platform::failAllocation(errorText_, asked);
}

bool ModuleText::failRead() {
  errorText_.assign(platform::errorDescription(errno));
  return false;
}

bool ModuleText::decode(std::string_view bytes) {
  // Positions are 32-bit: bytes given from memory meet the same limit as a file.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    return platform::failAllocation(errorText_, static_cast<int64_t>(bytes.size()));
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    bytes.remove_prefix(kByteOrderMark.size());
  try {
    text_ = std::make_shared<const Text>(platform::utf8ToUtf16(bytes));
  } catch (const std::bad_alloc&) {
    // The decoder asks for one unit per byte plus the terminator.
    return platform::failAllocation(errorText_, 2 * static_cast<int64_t>(bytes.size()) + 2);
  }
  // Only a zero byte decodes to a zero unit, so most texts need no search of their units.
  const bool hasZero = std::memchr(bytes.data(), 0, bytes.size()) != nullptr;
  visible_ = TextView(*text_).substr(0, hasZero ? text_->find(u'\0') : TextView::npos);
  restartLines();
  return true;
}

void ModuleText::restartLines() {
  lineNumber_ = 0;
  lineBegin_ = 0;
  nextLineBegin_ = 0;
}

bool ModuleText::nextLine() {
  if (lineNumber_ > 0)
    lineBegin_ = nextLineBegin_;
  if (lineBegin_ >= static_cast<int32_t>(visible_.size()))
    return false;
  const size_t lineFeed = findLineFeed(visible_, static_cast<size_t>(lineBegin_));
  nextLineBegin_ =
      static_cast<int32_t>(lineFeed == TextView::npos ? visible_.size() : lineFeed + 1);
  ++lineNumber_;
  return true;
}

}  // namespace brenn
