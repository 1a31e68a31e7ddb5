// The message of an object's last failure, kept to the 255 units every component allows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/format.h"
#include "platform/text.h"

namespace platform {

/// Where in a text a failure or warning is: line and column counted from 1, the column in
/// characters; 0 where the place is unknown.
struct TextPosition {
  int32_t line = 0;
  int32_t column = 0;
};

class ErrorText {
 public:
  static constexpr size_t kMaxUnits = 255;

  /// Copies `text` unchanged, cut at 255 units; the failure has no known place.
  void assign(TextView text) {
    text_.assign(text.substr(0, kMaxUnits));
    position_ = {};
  }

  /// A formatted text cut at 255 units, as `fail` keeps it.
  template <class... Args>
  static Text format(TextView format, const Args&... args) {
    Text text = formatText(format, {FormatArg(args)...});
    if (text.size() > kMaxUnits)
      text.resize(kMaxUnits);
    return text;
  }

  /// Formats into the text; always returns false so a failing step can end with it.
  template <class... Args>
  bool fail(TextView format, const Args&... args) {
    text_ = ErrorText::format(format, args...);
    position_ = {};
    return false;
  }
  /// The same, at a known place.
  template <class... Args>
  bool failAt(TextPosition where, TextView format, const Args&... args) {
    fail(format, args...);
    position_ = where;
    return false;
  }

  void clear() {
    text_.clear();
    position_ = {};
  }
  bool empty() const { return text_.empty(); }
  const Text& text() const { return text_; }
  TextView view() const { return text_; }
  const TextPosition& position() const { return position_; }

 private:
  Text text_;
  TextPosition position_;
};

/// Puts the message of a failed allocation of `bytes` into `error`; always false.
inline bool failAllocation(ErrorText& error, int64_t bytes) {
  // The size goes in as digits: a request past 32 bits must not print as a wrapped number.
  return error.fail(u"Ошибка выделения памяти в размере: %s", widen(std::to_string(bytes)));
}

}  // namespace platform
