#include "platform/text.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace platform {
namespace {

struct Utf8Case {
  std::string bytes;
  Text expected;
};

TEST(Utf8ToUtf16, DecodesAndReplacesInvalidSequences) {
  const Utf8Case cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xD0\x9F\xD1\x80\xD0\xB8", u"При"},
      {"\xD1\x91\xD0\x81", u"ёЁ"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      // A Windows-1251 byte is not UTF-8.
      {"\xCF\xF0", u"\uFFFD\uFFFD"},
      // Truncated sequence at the end, overlong form, encoded surrogate.
      {"a\xD0", u"a\uFFFD"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"\xE2\x82x", u"\uFFFDx"},
      {std::string("a\0b", 3), Text(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8ToUtf16(c.bytes), c.expected) << c.bytes;
  }
}

// A long text decodes as its pieces do one by one, wherever a sequence falls in it: pieces of
// different lengths in turn put every kind of sequence at every offset.
TEST(Utf8ToUtf16, DecodesLongTextsAsTheirPieces) {
  const Utf8Case pieces[] = {
      {"\xD0\x9F-", u"П-"},
      {"\xF0\x9F\x98\x80!", u"\U0001F600!"},
      {"\xE2\x82x", u"\uFFFDx"},
      {"\xC0\xAFy", u"\uFFFD\uFFFDy"},
      {"\xE2\x82\xACz", u"€z"},
      {"\xF0\x9Fw", u"\uFFFDw"},
      {"q", u"q"},
  };
  std::string bytes;
  Text expected;
  for (size_t i = 0; bytes.size() < 40000; ++i) {
    const Utf8Case& piece = pieces[(i * i + i / 7) % std::size(pieces)];
    bytes += piece.bytes;
    expected += piece.expected;
  }
  EXPECT_EQ(utf8ToUtf16(bytes), expected);
}

TEST(Utf16ToUtf8, RoundTripsAndReplacesLoneSurrogates) {
  const Utf8Case cases[] = {
      {"", u""},
      {"\xD0\x98\xD0\xBD\xD1\x82\xD0\xB5\xD1\x80\xD1\x84\xD0\xB5\xD0\xB9\xD1\x81.A",
       u"Интерфейс.A"},
      {"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", u"\x7F\x80\u07FF\u0800\uFFFF"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xEF\xBF\xBD", Text(1, char16_t(0xD800))},
      // A high surrogate that no low one follows, a low one on its own, and one after a pair.
      {"\xEF\xBF\xBD"
       "a",
       Text(1, char16_t(0xD83D)) + u"a"},
      {"a\xEF\xBF\xBD", Text(u"a") + char16_t(0xDE00)},
      {"\xF0\x9F\x98\x80\xEF\xBF\xBD", Text(u"\U0001F600") + char16_t(0xDE00)},
      {"\xEF\xBF\xBD\xEF\xBF\xBD", Text(2, char16_t(0xD83D))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16ToUtf8(c.expected), c.bytes) << c.bytes;
    std::string appended = "x";
    appendUtf8(appended, c.expected);
    EXPECT_EQ(appended, "x" + c.bytes) << c.bytes;
  }
}

// A path is bytes: whatever they are, the text decoded from them gives them back, and valid UTF-8
// reads as it does anywhere else.
TEST(PathFromBytes, GivesTheSameBytesBack) {
  const Utf8Case cases[] = {
      {"", u""},
      {"o/модуль.txt", u"o/модуль.txt"},
      {"\xE9.txt", u"\xDCE9.txt"},
      {"o\xE9", u"o\xDCE9"},
      {"\xD0", u"\xDCD0"},
      {"\xE2\x82x", u"\xDCE2\xDC82x"},
      {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
      {"\xC0\xAF\xFF\x80", u"\xDCC0\xDCAF\xDCFF\xDC80"},
      {"\xF0\x9F\x98\x80\xF0\x9F", u"\U0001F600\xDCF0\xDC9F"},
      {"мод/\xE9\xE9уль/\xFF.txt", u"мод/\xDCE9\xDCE9уль/\xDCFF.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pathFromBytes(c.bytes), c.expected) << c.bytes;
    EXPECT_EQ(pathToBytes(pathFromBytes(c.bytes)), c.bytes) << c.bytes;
  }
  // A lone surrogate that stands for no byte is written as utf16ToUtf8 writes it.
  EXPECT_EQ(pathToBytes(Text(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Utf16ToCp1251, MapsCyrillicAndDropsTheRest) {
  EXPECT_EQ(utf16ToCp1251(u"Аяё Ё №"), "\xC0\xFF\xB8 \xA8 \xB9");
  EXPECT_EQ(utf16ToCp1251(u"a\u4E2Db"), "ab");
}

TEST(Cp1251ToUtf16, DecodesEveryDefinedByte) {
  Text text;
  EXPECT_TRUE(cp1251ToUtf16("\xC0\xFF\xB8 \xA8 \xB9 \x80\x88", text));
  EXPECT_EQ(text, u"Аяё Ё № Ђ€");
  // Byte 0x98 is the one the code page leaves undefined.
  EXPECT_FALSE(cp1251ToUtf16("a\x98", text));
  std::string everyDefined;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != 0x98)
      everyDefined += static_cast<char>(byte);
  }
  ASSERT_TRUE(cp1251ToUtf16(everyDefined, text));
  EXPECT_EQ(utf16ToCp1251(text), everyDefined);
}

TEST(IsUtf8, TellsWellFormedFromIllFormed) {
  const struct {
    std::string bytes;
    bool wellFormed;
  } cases[] = {
      {"", true},
      {"\xD0\x90\xF0\x9F\x98\x80", true},
      {"\xEF\xBF\xBD written as it is", true},
      {"\xC0\xE0", false},
      {"\xEF\xBF\xBD\xFF", false},
      {"\xD0", false},
      {"\xED\xA0\x80", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isUtf8(c.bytes), c.wellFormed) << c.bytes;
}

// What a folder name or a saved line can hold must not start a line of its own in a report, nor
// reach the terminal as bytes that are no text.
TEST(PrintableText, EscapesWhatWouldBreakALine) {
  const struct {
    std::string bytes;
    const char* printed;
  } cases[] = {
      {"Склад/Ext/Module.brn", "Склад/Ext/Module.brn"},
      {"C:\\Конфигурация\\a.txt", "C:\\Конфигурация\\a.txt"},
      {"a\nb.txt:1: error: forged", "a\\nb.txt:1: error: forged"},
      {"\r\t\x1b[31m\x7f", "\\r\\t\\x1b[31m\\x7f"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"a\xff\xfe"
       "b",
       "a\\xff\\xfeb"},
      {"\xc2\x85 \xe2\x80\xa8", "\\u0085 \\u2028"},
      {"\xf0\x90\x82\x80", "\xf0\x90\x82\x80"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(printableText(c.bytes), c.printed) << c.bytes;
}

TEST(HexOfBytes, RoundTripsAndRefusesWhatIsNoHex) {
  EXPECT_EQ(hexOfBytes(std::string("a\xff\x00/", 4)), "61ff002f");
  std::string bytes;
  EXPECT_TRUE(bytesOfHex("61FF002f", bytes));
  EXPECT_EQ(bytes, std::string("a\xff\x00/", 4));
  for (const char* bad : {"6", "6g", "zz", "61 2"})
    EXPECT_FALSE(bytesOfHex(bad, bytes)) << bad;
}

}  // namespace
}  // namespace platform
