// A cursor over an inflated text that yields its lines decoded to UTF-16.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace tarvik {

class LineReader {
 public:
  /// Entry texts start with a byte-order mark, so the first three bytes are skipped unexamined
  /// whenever there are three.
  explicit LineReader(std::string_view text);

  /// Moves to the next line; false when none is left. A text ending with a line feed yields no
  /// empty last line; a carriage return before the line feed stays in the line.
  bool readLine();

  /// The current line, cut at its first zero unit; parsers may change it in place.
  platform::Text& line() { return line_; }

 private:
  std::string_view text_;
  size_t position_ = 0;
  platform::Text line_;
};

}  // namespace tarvik
