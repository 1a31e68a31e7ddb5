// The message of an object's last failure, kept to the 255 units every component allows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/format.h"
#include "platform/text.h"

namespace platform {

class ErrorText {
 public:
  static constexpr size_t kMaxUnits = 255;

  /// Copies `text` unchanged, cut at 255 units.
  void assign(TextView text) { text_.assign(text.substr(0, kMaxUnits)); }

  /// Formats into the text; always returns false so a failing step can end with it.
  template <class... Args>
  bool fail(TextView format, const Args&... args) {
    assign(formatText(format, {FormatArg(args)...}));
    return false;
  }

  void clear() { text_.clear(); }
  bool empty() const { return text_.empty(); }
  const Text& text() const { return text_; }
  TextView view() const { return text_; }

 private:
  Text text_;
};

/// Puts the message of a failed allocation of `bytes` into `error`; always false.
inline bool failAllocation(ErrorText& error, int64_t bytes) {
  // The size goes in as digits: a request past 32 bits must not print as a wrapped number.
  return error.fail(u"Ошибка выделения памяти в размере: %s", widen(std::to_string(bytes)));
}

}  // namespace platform
