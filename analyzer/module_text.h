// The decoded UTF-16 text of one module file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/error_text.h"
#include "platform/text.h"

namespace brenn {

using platform::Text;
using platform::TextView;

class ModuleText {
 public:
  /// Decodes the contents of a module file (UTF-8, a leading byte-order mark skipped); on false
  /// `errorText` holds the message.
  bool decode(std::string_view bytes);

  /// The text up to its first zero unit: what follows a zero unit is invisible to the lexer.
  /// A zero unit always follows it, which the lexer's scan relies on.
  TextView text() const { return visible_; }
  /// The whole decoded text, for records that quote stretches of it after this object is gone;
  /// positions in text() are positions in it.
  const std::shared_ptr<const Text>& sharedText() const { return text_; }

  const platform::ErrorText& errorText() const { return errorText_; }

 private:
  platform::ErrorText errorText_;
  std::shared_ptr<const Text> text_;
  TextView visible_;
};

}  // namespace brenn
