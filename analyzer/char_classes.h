// The character classes of the module language.
#pragma once

#include <array>
#include <cstdint>

#include "platform/letters.h"
#include "platform/text.h"

namespace brenn {

/// The class of a unit outside strings and comments, as the lexer sees it.
enum class CharClass : uint8_t { Other, WhiteSpace, Identifier, Delimiter, Quote };

/// Tab, line feed, carriage return and space only.
constexpr bool isWhiteSpace(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

/// "_", "~", Latin letters, the Cyrillic letters А-я, Ё and ё, and decimal digits.
constexpr bool isIdentifierChar(char16_t c) {
  return c == u'_' || c == u'~' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
         (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451 || platform::isDecimalDigit(c);
}

/// One of the one-character delimiters of the language.
constexpr bool isDelimiterChar(char16_t c) {
  return platform::TextView(u":;+-*/?~%()[]=.,'<>").find(c) != platform::TextView::npos;
}

/// A correct name of a definition, a parameter or a part of a reference: "_" or a letter
/// first, identifier characters after it.
inline bool isCorrectName(platform::TextView name) {
  if (name.empty() || !(name[0] == u'_' || platform::isLetter(name[0])))
    return false;
  for (char16_t c : name.substr(1)) {
    if (!isIdentifierChar(c))
      return false;
  }
  return true;
}

namespace detail {

/// Units from here on are of the class Other.
constexpr char16_t kFirstOtherUnit = 0x460;

constexpr std::array<CharClass, kFirstOtherUnit> unitClasses() {
  std::array<CharClass, kFirstOtherUnit> classes{};
  for (char16_t c = 0; c < kFirstOtherUnit; ++c) {
    if (isWhiteSpace(c))
      classes[c] = CharClass::WhiteSpace;
    else if (isIdentifierChar(c))
      classes[c] = CharClass::Identifier;
    else if (c == u'"')
      classes[c] = CharClass::Quote;
    else if (isDelimiterChar(c))
      classes[c] = CharClass::Delimiter;
  }
  return classes;
}

inline constexpr std::array<CharClass, kFirstOtherUnit> kUnitClasses = unitClasses();

}  // namespace detail

/// One table look-up; the same answers as the tests above.
inline CharClass classOf(char16_t c) {
  return c < detail::kFirstOtherUnit ? detail::kUnitClasses[c] : CharClass::Other;
}

}  // namespace brenn
