// Tests of the JSON writer: the separators, and every kind of text, number and digest as any
// conversion would write it, also across the buffer's hand-overs.
#include "platform/json_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// What `write` puts out, without the line end of finish().
std::string written(const std::function<void(JsonWriter&)>& write) {
  std::ostringstream out;
  JsonWriter json(out, 0);
  write(json);
  json.finish();
  std::string text = std::move(out).str();
  text.pop_back();
  return text;
}

// The commas go between the values of an array and the members of an object, at every depth;
// UTF-8 texts are escaped as UTF-16 ones are.
TEST(JsonWriter, Separators) {
  EXPECT_EQ(written([](JsonWriter& json) {
              json.beginObject();
              json.key("a").beginArray();
              json.value(1);
              json.value(true);
              json.null();
              json.value(TextView());
              json.beginObject();
              json.key("b").value(false);
              json.endObject();
              json.beginArray();
              json.endArray();
              json.endArray();
              json.key("c").value(std::string_view("x\"y\\\x01"));
              json.key("d").beginObject();
              json.endObject();
              json.endObject();
            }),
            "{\"a\":[1,true,null,\"\",{\"b\":false},[]],\"c\":\"x\\\"y\\\\\\u0001\",\"d\":{}}");
}

// Many texts, most of them alike, long ones and short ones with escaped units, across the
// buffer as it is handed over.
TEST(JsonWriter, ManyTextsAcrossTheBuffer) {
  const Text same = u"Ошибка при разборе строки с директивой " + Text(200, u'ж');
  std::vector<Text> texts;
  std::string expected;
  for (int i = 0; i < 400; ++i) {
    texts.push_back(i % 5 == 4 ? u"другое " + Text(i % 7, u'\t') : same);
    std::string json;
    for (char16_t unit : texts.back())
      json += unit == u'\t' ? "\\u0009" : utf16ToUtf8(TextView(&unit, 1));
    expected += (i ? ",\"" : "\"") + json + "\"";
  }
  EXPECT_EQ(written([&](JsonWriter& json) {
              json.beginArray();
              for (const Text& text : texts)
                json.value(TextView(text));
              json.endArray();
            }),
            "[" + expected + "]");
}

// Numbers of every length, and negative ones, are written as they would be by any conversion.
TEST(JsonWriter, NumbersOfEveryLength) {
  const int32_t numbers[] = {0,    7,    10,   42,    99,     100,        305, 999,
                             1000, 4096, 9999, 10000, 123456, 2147483647, -1,  -32768};
  for (int32_t number : numbers)
    EXPECT_EQ(written([&](JsonWriter& json) { json.value(number); }), std::to_string(number));
}

// A digest of 36 plain ASCII units goes out as it stands; any other 36 units are escaped and
// encoded as every text is, wherever the odd unit stands.
TEST(JsonWriter, DigestsOfEveryShape) {
  struct Case {
    std::u16string digest;
    std::string json;
  };
  const Case cases[] = {
      {u"d41d8cd9-8f00-b204-e980-0998ecf8427e", "d41d8cd9-8f00-b204-e980-0998ecf8427e"},
      {u"\"41d8cd9-8f00-b204-e980-0998ecf8427e", "\\\"41d8cd9-8f00-b204-e980-0998ecf8427e"},
      {u"d41d8cd9-8f00-b204-e980-0998ecf8427\\", "d41d8cd9-8f00-b204-e980-0998ecf8427\\\\"},
      {u"d41d8cd9-8f00-b204-e980-0998ecf842Ж7", "d41d8cd9-8f00-b204-e980-0998ecf842Ж7"},
      {u"d41d8cd9-8f00-b204-e980-0998ecf8427", "d41d8cd9-8f00-b204-e980-0998ecf8427"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(written([&](JsonWriter& json) { json.digest(c.digest); }), '"' + c.json + '"');
}

// A text longer than the writer's buffer goes out in pieces: every surrogate pair must stay whole
// wherever a piece ends (after the first unit here every pair starts at an odd index), and the
// escapes and the lone surrogate at the end come out as in a short text.
TEST(JsonWriter, LongTextKeepsItsPairsAcrossPieces) {
  Text value = u"x";
  std::string expected = "x";
  for (int i = 0; i < 40000; ++i) {
    value += u"\U0001F600";
    expected += "\xF0\x9F\x98\x80";
  }
  value += u"\"\\\x1F";
  value += char16_t(0xD83D);
  expected += "\\\"\\\\\\u001f\xEF\xBF\xBD";
  EXPECT_EQ(written([&](JsonWriter& json) { json.value(TextView(value)); }), '"' + expected + '"');
}

// Texts are written eight units at a time where the first of the eight are plain ASCII or
// two-byte units, and unit by unit elsewhere and in the last three or fewer: every kind of unit at
// the first, a middle and the last place of the eight, and the limits of each kind, must come out
// as they would one by one.
TEST(JsonWriter, TextsOfEveryKindOfUnitAnywhereInTheirGroup) {
  struct Case {
    std::u16string text;
    std::string json;
  };
  const Case cases[] = {
      {u"", ""},
      {u"abcdefghijklmnopq", "abcdefghijklmnopq"},
      {u"\"bcdefghij", "\\\"bcdefghij"},
      {u"abc\\efghij", "abc\\\\efghij"},
      {u"abcdefg\x1Fij", "abcdefg\\u001fij"},
      {u"ab\tde\x7F\x20!ab\x1F", "ab\\u0009de\x7F !ab\\u001f"},
      {u"Заказ.Склад.Товары", "Заказ.Склад.Товары"},
      {u"АБВГДЕЁЖЗИ", "АБВГДЕЁЖЗИ"},
      {u"\x80\x7FF\x80\x7FF\x80\x7FF\x80\x7FF\x80",
       "\xC2\x80\xDF\xBF\xC2\x80\xDF\xBF\xC2\x80\xDF\xBF\xC2\x80\xDF\xBF\xC2\x80"},
      {u"ААААААА\x800Б", "ААААААА\xE0\xA0\x80Б"},
      {u"€€€€€€€€а", "€€€€€€€€а"},
      {u"\U0001F600abcdefgh",
       "\xF0\x9F\x98\x80"
       "abcdefgh"},
      {u"abcdefg\U0001F600xyz", "abcdefg\xF0\x9F\x98\x80xyz"},
      {u"ЖЖЖ\U0001F600ЖЖЖЖЖЖ", "ЖЖЖ\xF0\x9F\x98\x80ЖЖЖЖЖЖ"},
      {std::u16string(u"abc") + char16_t(0xD83D) + u"defghij",
       "abc\xEF\xBF\xBD"
       "defghij"},
      {std::u16string(u"ab") + char16_t(0xDE00) + u"cdefghi",
       "ab\xEF\xBF\xBD"
       "cdefghi"},
      {std::u16string(u"abcdefghij") + char16_t(0xD83D), "abcdefghij\xEF\xBF\xBD"},
      // Shorter than a group, and the last four to seven units of a longer text, are read as a
      // group too.
      {u"Цена", "Цена"},
      {u"a\"ж\U0001F600", "a\\\"ж\xF0\x9F\x98\x80"},
      {u"Склад", "Склад"},
      {u"Режим1", "Режим1"},
      {u"abcdef\"", "abcdef\\\""},
      {u"abcdefghijkl", "abcdefghijkl"},
      {u"ЗаказЗаказЗак", "ЗаказЗаказЗак"},
      {u"ЗаказСклад12", "ЗаказСклад12"},
      {u"abcdefghЖЖ\U0001F600", "abcdefghЖЖ\xF0\x9F\x98\x80"},
      {u"abcdefgЖ\U0001F600", "abcdefgЖ\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(written([&](JsonWriter& json) { json.value(TextView(c.text)); }), '"' + c.json + '"');
}

}  // namespace
}  // namespace platform
