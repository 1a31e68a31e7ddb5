// Loading of module files: one read and one UTF-8 decoding pass.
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

}  // namespace

bool ModuleText::load(TextView path) {
  FileHandle file(platform::openFile(path, "rb"));
  if (!file)
    return failRead();
  // The text is read whole into storage of its own: the runtime's buffer would only add a look
  // at the file and a read of a block at a time, each a system call.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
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
  return true;
}

}  // namespace brenn
