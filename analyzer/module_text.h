// The decoded UTF-16 text of one module file, delivered line by line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/error_text.h"
#include "platform/text.h"

namespace brenn {

using platform::Text;
using platform::TextView;

/// Positions are 32-bit, so no module text is longer (in bytes of its file).
constexpr int64_t kLongestModule = 0x7FFFFFFF;

class ModuleText {
 public:
  /// Reads and decodes the file (UTF-8, a leading byte-order mark skipped); on false
  /// `errorText` holds the message.
  bool load(TextView path);
  /// Reads an open file to its end and decodes it as `load` does.
  bool read(FILE* file);
  /// Decodes file contents already in memory exactly as `load` does after reading them.
  bool decode(std::string_view bytes);

  /// Advances to the next line; false when the text is exhausted.
  bool nextLine();
  /// Makes the next nextLine deliver the first line again.
  void restartLines();

  /// The text up to its first zero unit: what follows a zero unit is invisible to the lexer.
  TextView text() const { return visible_; }
  /// The whole decoded text, for records that quote stretches of it after this object is gone;
  /// positions in text() are positions in it.
  const std::shared_ptr<const Text>& sharedText() const { return text_; }

  int32_t lineNumber() const { return lineNumber_; }
  /// First position of the current line.
  int32_t lineBegin() const { return lineBegin_; }
  /// First position after the current line (after its line feed, or the end of the text).
  int32_t nextLineBegin() const { return nextLineBegin_; }

  const platform::ErrorText& errorText() const { return errorText_; }

 private:
  /// Puts the runtime's text for errno into `errorText`; always false.
  bool failRead();

  int32_t lineNumber_ = 0;
  platform::ErrorText errorText_;
  int32_t lineBegin_ = 0;
  int32_t nextLineBegin_ = 0;
  std::shared_ptr<const Text> text_;
  TextView visible_;
};

}  // namespace brenn
