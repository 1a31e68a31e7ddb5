// The buffer doubles from the size told, so a file that tells its size is read in one call and
// one that does not costs amortised constant work per byte.
#include "platform/file_contents.h"

#include <algorithm>
#include <new>

namespace platform {

ReadOutcome readToEnd(FILE* file, int64_t sizeHint, int64_t limit, std::string& bytes,
                      int64_t& asked) {
  size_t filled = 0;
  asked = std::min(std::max<int64_t>(sizeHint + 1, 4096), limit + 1);
  for (;;) {
    try {
      bytes.resize(static_cast<size_t>(asked));
    } catch (const std::bad_alloc&) {
      bytes.clear();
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

}  // namespace platform
