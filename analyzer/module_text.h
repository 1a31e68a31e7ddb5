// The decoded UTF-16 text of one module file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "analyzer/decode_digesting.h"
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
  /// The same, hashing on the way what it can of the module digest's stretch, which the analyzer
  /// finishes once the lexer has found where the stretch ends.
  bool decodeDigesting(std::string_view bytes);

  /// The text up to its first zero unit: what follows a zero unit is invisible to the lexer.
  /// A zero unit always follows it, which the lexer's scan relies on.
  TextView text() const { return visible_; }
  /// The whole decoded text, for records that quote stretches of it after this object is gone;
  /// positions in text() are positions in it.
  const std::shared_ptr<const Text>& sharedText() const { return text_; }

  /// What decodeDigesting hashed; nothing after decode.
  const ModuleDigestStart& moduleDigestStart() const { return digestStart_; }

  const platform::ErrorText& errorText() const { return errorText_; }

 private:
  template <class Decoder>
  bool decodeWith(std::string_view bytes, Decoder decoder);

  platform::ErrorText errorText_;
  std::shared_ptr<const Text> text_;
  TextView visible_;
  ModuleDigestStart digestStart_;
};

}  // namespace brenn
