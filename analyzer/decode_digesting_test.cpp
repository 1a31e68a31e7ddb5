// Tests of the decoding that hashes the module digest on the way: the text it gives against the
// plain decoder's, and what it hashed against the digest of the lexer's stretch.
#include "analyzer/decode_digesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analyzer/digest.h"
#include "analyzer/lexer.h"
#include "analyzer/module_text.h"
#include "platform/text.h"

namespace brenn {
namespace {

// Lines of module text, each a kind of bytes the decoding takes apart: ASCII, Cyrillic, three-
// and four-byte sequences (the last a surrogate pair), invalid and encoded-surrogate bytes,
// blank lines and comment lines, a zero byte.
struct Shape {
  const char* name;
  std::string line;
};

const Shape kShapes[] = {
    {"ascii", "\tValue = Value + 1; // note\r\n"},
    {"cyrillic", "\tСумма = Сумма + Цена * Количество;\r\n"},
    {"mixed", "Если А > 0 Тогда Result = \"строка\"; КонецЕсли;\n"},
    {"three and four bytes",
     "// № — \xE2\x80\x94 \xF0\x9F\x98\x80 ok\r\n\tА = \"\xF0\x9F\x98\x80\";\r\n"},
    {"invalid", "А = 1; \xC8\xE2 \x80 \xED\xA0\x80 \xF4\x90\x80\x80 \xE2\x80\r\n"},
    {"blank and comment lines", "  \r\n\t\r\n  // комментарий\r\n\r\nБ = 2;\r\n"},
    {"zero byte", std::string("А = 1;\r\n\0Б = 2;\r\n", 19)},
};

// Prefixes of the repeated line of these lengths in bytes: every length around a block, around
// the bytes the decoding keeps for its last checked steps, around its buffer of units, and a
// long one; each cut may end inside a sequence.
std::vector<size_t> prefixLengths() {
  std::vector<size_t> lengths;
  for (size_t length = 0; length <= 64; ++length)
    lengths.push_back(length);
  for (size_t middle : {128, 192, 512, 1024, 1536}) {
    for (size_t length = middle - 8; length <= middle + 8; ++length)
      lengths.push_back(length);
  }
  lengths.push_back(20000);
  return lengths;
}

// The bytes before the first zero byte.
size_t visibleBytes(const std::string& bytes) { return std::min(bytes.find('\0'), bytes.size()); }

// Where the lexer puts the stretch of the module digest, or nothing when it finds no lexems or
// fails.
bool lexerStretch(const std::string& bytes, int32_t& begin, int32_t& end) {
  ModuleText text;
  Lexer lexer;
  if (!text.decode(bytes) || !lexer.lex(text) || lexer.count() == 0)
    return false;
  begin = lexer.lexemAt(0)->begin;
  end = lexer.lexemAt(lexer.count() - 1)->end;
  return true;
}

TEST(DecodeDigesting, GivesThePlainTextAndTheDigestOfTheLexersStretch) {
  for (const Shape& shape : kShapes) {
    std::string whole;
    while (whole.size() < 20000)
      whole += shape.line;
    for (const std::string& lead : {std::string(), std::string("\r\n  \r\n")}) {
      for (size_t length : prefixLengths()) {
        const std::string bytes = lead + whole.substr(0, length);
        SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(bytes.size()) + " bytes");
        ModuleDigestStart start;
        const platform::Text text = decodeDigesting(bytes, visibleBytes(bytes), start);
        ASSERT_EQ(text, platform::utf8ToUtf16(bytes));
        ASSERT_EQ(start.units % 32, 0u);
        int32_t begin = 0, end = 0;
        if (lexerStretch(bytes, begin, end)) {
          ASSERT_EQ(start.begin, begin);
          ASSERT_LE(start.units, static_cast<size_t>(end - begin));
          // The blocks of the stretch left after the hashed ones are never more than the buffer
          // the hashing follows and the bytes of the last checked steps.
          EXPECT_LE(end - begin - start.units, 700u);
          const platform::TextView stretch = platform::TextView(text).substr(begin, end - begin);
          EXPECT_EQ(digestResumed(start.state, start.units, stretch.substr(start.units)),
                    digest(stretch));
        } else if (start.begin >= 0) {
          // Lexing failed, on the invalid bytes: the hashed units still are those of the text.
          const platform::TextView hashed =
              platform::TextView(text).substr(start.begin, start.units);
          EXPECT_EQ(digestResumed(start.state, start.units, {}), digest(hashed));
        }
      }
    }
  }
}

// The byte-order mark is the caller's to skip, and a module of blanks has no stretch at all.
TEST(DecodeDigesting, FindsTheFirstLexemAsTheLexerDoes) {
  const struct {
    std::string bytes;
    int32_t begin;
  } cases[] = {
      {"", -1},
      {" \t\r\n\r\n ", -1},
      {"А = 1;", 0},
      {"\r\n\t  А = 1;", 5},
      {"\r\n  // к\r\nА = 1;", 2},
      {"// к", 0},
      {"\t/ 2", 1},
      {"\r\n#Область Р", 2},
      {"  &НаКлиенте", 2},
      {std::string("\r\n\0А", 4), -1},
  };
  for (const auto& test : cases) {
    ModuleDigestStart start;
    decodeDigesting(test.bytes, visibleBytes(test.bytes), start);
    EXPECT_EQ(start.begin, test.begin) << test.bytes;
    int32_t begin = 0, end = 0;
    if (lexerStretch(test.bytes, begin, end)) {
      EXPECT_EQ(begin, test.begin) << test.bytes;
    }
  }
}

}  // namespace
}  // namespace brenn
