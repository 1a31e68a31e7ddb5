// JSON text written straight, for the answers that list thousands of places (a hub's callers):
// building the library's objects for each would cost more than the answer's use of them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "lsp/text_positions.h"
#include "platform/text.h"

namespace lsp {

/// Writes JSON text at the end of a string, which it grows in steps of its own and cuts to what
/// was written when it goes: each write makes room for the most it can take and then writes
/// without checks. The caller writes the punctuation of its own shapes through raw().
class JsonText {
 public:
  /// `expectedBytes` sizes the room made at once; it grows as the text needs.
  explicit JsonText(std::string& out, size_t expectedBytes = 0) : out_(out), used_(out.size()) {
    room(expectedBytes);
  }
  ~JsonText() { out_.resize(used_); }
  JsonText(const JsonText&) = delete;
  JsonText& operator=(const JsonText&) = delete;

  /// Text that needs no escaping, as it stands: punctuation, keys, URIs as fileUri writes them.
  JsonText& raw(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    used_ += text.size();
    return *this;
  }
  /// `text` (UTF-8 or UTF-16, written as UTF-8) as the content of a string, escaped, without the
  /// quotes: a string written in several parts.
  JsonText& escaped(std::string_view text);
  JsonText& escaped(platform::TextView text);
  /// `text` quoted and escaped.
  JsonText& string(std::string_view text) { return raw("\"").escaped(text).raw("\""); }
  JsonText& number(int32_t number);
  /// A protocol Range of `span`.
  JsonText& range(const TextSpan& span, PositionEncoding encoding);
  /// A protocol Location: `uri`, as fileUri writes it, needs no escaping.
  JsonText& location(std::string_view uri, const TextSpan& span, PositionEncoding encoding);
  /// The length of the text written, the string's own before it included.
  size_t size() const { return used_; }

 private:
  char* room(size_t bytes) {
    if (out_.size() - used_ < bytes)
      grow(bytes);
    return out_.data() + used_;
  }
  void grow(size_t bytes);

  std::string& out_;
  /// The bytes of out_ written; past them is room.
  size_t used_;
};

/// The same writes one at a time, for text of a few parts.
void appendJsonString(std::string& out, std::string_view text);
void appendEscaped(std::string& out, std::string_view text);
void appendEscaped(std::string& out, platform::TextView text);
void appendNumber(std::string& out, int32_t number);

}  // namespace lsp
