// The decoded UTF-16 text of one module file.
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

  /// The text up to its first zero unit: what follows a zero unit is invisible to the lexer.
  /// A zero unit always follows it, which the lexer's scan relies on.
  TextView text() const { return visible_; }
  /// The whole decoded text, for records that quote stretches of it after this object is gone;
  /// positions in text() are positions in it.
  const std::shared_ptr<const Text>& sharedText() const { return text_; }

  const platform::ErrorText& errorText() const { return errorText_; }

 private:
  /// Puts the runtime's text for errno into `errorText`; always false.
  bool failRead();

  platform::ErrorText errorText_;
  std::shared_ptr<const Text> text_;
  TextView visible_;
};

}  // namespace brenn
