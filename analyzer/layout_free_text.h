// The text of a module's lexems free of layout, built once so that the layout-free digests of
// the module, its blocks and its definitions are stretches of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "analyzer/digest.h"

namespace brenn {

class Lexer;

/// Every lexem's text with CR LF as LF and a comment without its trailing blanks, each followed
/// by one space whatever stood there.
class LayoutFreeText {
 public:
  explicit LayoutFreeText(const Lexer& lexer);

  /// The text of lexems first..last, those outside the module left out, without lexem `skip`
  /// when it is one of them; it points into this text.
  JoinedStretch lexems(int32_t first, int32_t last, int32_t skip = -1) const;

 private:
  /// Where lexem i's text starts, for every lexem and then the end.
  const char16_t* startOf(int32_t i) const { return starts_[i]; }

  int32_t count_;
  // Filled by the constructor, which writes every unit and every start, so neither is initialised
  // first.
  std::unique_ptr<char16_t[]> text_;
  std::unique_ptr<const char16_t*[]> starts_;
};

}  // namespace brenn
