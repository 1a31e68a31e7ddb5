// Decoding of module files: one UTF-8 decoding pass over the bytes read, which may hash the
// module digest's blocks on the way.
#include "analyzer/module_text.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "platform/file_contents.h"

namespace brenn {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool ModuleText::decode(std::string_view bytes) {
  return decodeWith(bytes,
                    [](std::string_view utf8, size_t) { return platform::utf8ToUtf16(utf8); });
}

bool ModuleText::decodeDigesting(std::string_view bytes) {
  return decodeWith(bytes, [this](std::string_view utf8, size_t visibleBytes) {
    return brenn::decodeDigesting(utf8, visibleBytes, digestStart_);
  });
}

template <class Decoder>
bool ModuleText::decodeWith(std::string_view bytes, Decoder decoder) {
  digestStart_ = ModuleDigestStart();
  // Positions are 32-bit: bytes given from memory meet the same limit as a file.
  if (bytes.size() > static_cast<uint64_t>(platform::kLongestModule))
    return platform::failAllocation(errorText_, static_cast<int64_t>(bytes.size()));
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    bytes.remove_prefix(kByteOrderMark.size());
  // Only a zero byte decodes to a zero unit, so most texts need no search of their units.
  const size_t zero = bytes.find('\0');
  try {
    text_ = std::make_shared<const Text>(
        decoder(bytes, zero == std::string_view::npos ? bytes.size() : zero));
  } catch (const std::bad_alloc&) {
    // The decoder asks for one unit per byte plus the terminator.
    return platform::failAllocation(errorText_, 2 * static_cast<int64_t>(bytes.size()) + 2);
  }
  visible_ = TextView(*text_).substr(
      0, zero == std::string_view::npos ? TextView::npos : text_->find(u'\0'));
  return true;
}

}  // namespace brenn
