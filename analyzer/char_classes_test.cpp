// The lexer's table classification must answer as the character tests do, for every unit.
#include "analyzer/char_classes.h"

#include <gtest/gtest.h>

namespace brenn {
namespace {

CharClass classByTests(char16_t c) {
  if (isWhiteSpace(c))
    return CharClass::WhiteSpace;
  if (isIdentifierChar(c))
    return CharClass::Identifier;
  if (c == u'"')
    return CharClass::Quote;
  return isDelimiterChar(c) ? CharClass::Delimiter : CharClass::Other;
}

TEST(CharClasses, TableAgreesWithTests) {
  for (uint32_t c = 0; c <= 0xFFFF; ++c)
    ASSERT_EQ(classOf(static_cast<char16_t>(c)), classByTests(static_cast<char16_t>(c))) << c;
}

}  // namespace
}  // namespace brenn
