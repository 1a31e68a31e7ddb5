// Tests of the JSON report: key order, 16-bit fields, escaping, and the no-model form.
#include "cli/brenn/json_report.h"

#include <gtest/gtest.h>

#include <string>

#include "analyzer/lexer.h"
#include "analyzer/module_analyzer.h"
#include "configuration/analysis/module_facts.h"

namespace brenn::cli {
namespace {

// Whether the JSON report of `model`, as a parsed module's, holds `piece`.
bool reportHolds(const ModuleModel& model, const std::string& piece) {
  return jsonReport("m.txt", true, ModuleAnalyzer(), &model).find(piece) != std::string::npos;
}

TEST(JsonReport, WithoutModel) {
  const ModuleAnalyzer analyzer;
  EXPECT_EQ(jsonReport("dir/\"a\".txt", false, analyzer),
            "{\"file\":\"dir/\\\"a\\\".txt\",\"parsed\":false,\"error\":\"\",\"errorLine\":null,"
            "\"errorColumn\":null,\"moduleMD5\":\"\",\"warnings\":[],\"warningPositions\":[],"
            "\"functions\":[],\"startBlock\":null,\"endBlock\":null,"
            "\"strings\":[],\"calls\":[],\"moduleBodyMD5\":\"\"}");
}

TEST(JsonReport, EveryRecord) {
  const ModuleAnalyzer analyzer;
  ModuleModel model(false);
  model.moduleDigest = u"d41d8cd9-8f00-b204-e980-0998ecf8427e";
  model.addWarning(u"Строка %d: \"%s\"\\", 3, u"таб\tи\x01");
  model.addWarningAt({2, 5}, u"Второе");
  FunctionInfo function;
  function.name = u"Сумма";
  function.isFunction = true;
  function.isExport = true;
  function.contextMask = 0x1001F;
  function.directive82 = 0xFFFF;
  function.lexemStart = 1;
  function.lexemDeclarationFinish = 2;
  function.lexemFinish = 3;
  function.lineStart = 4;
  function.lineDeclarationFinish = 5;
  function.lineFinish = 6;
  function.md5 = u"m";
  function.parameters.push_back({u"А", std::nullopt, true});
  function.parameters.push_back({u"Б", Text(u"\"x\""), false});
  model.functions.push_back(function);
  model.startBlock = {true, 0, 1, 1, 2, u"s"};
  model.strings.push_back({7, 8, u"Справочник.Товары"});
  model.calls.push_back({u"Общий.Ф", 3, 0x18000, 9, 10, true, false, {u"а", u"", u"Б(1, 2)"}, 0});
  configuration::ModuleFacts facts;
  facts.locals.push_back(u"Итог");
  facts.definitions.push_back({u"b", 0, 1});
  facts.bodyMD5 = u"mb";
  facts.startBodyMD5 = u"sb";
  EXPECT_EQ(jsonReport("m.txt", true, analyzer, &model, &facts),
            "{\"file\":\"m.txt\",\"parsed\":true,\"error\":\"\",\"errorLine\":null,"
            "\"errorColumn\":null,\"moduleMD5\":\"d41d8cd9-8f00-b204-e980-0998ecf8427e\","
            "\"warnings\":[\"Строка 3: \\\"таб\\u0009и\\u0001\\\"\\\\\",\"Второе\"],"
            "\"warningPositions\":[null,{\"line\":2,\"column\":5}],"
            "\"functions\":[{\"name\":\"Сумма\",\"isFunction\":true,\"isExport\":true,\"flags\":31,"
            "\"directive82\":-1,\"lexemStart\":1,\"lexemDeclarationFinish\":2,\"lexemFinish\":3,"
            "\"lineStart\":4,\"lineDeclarationFinish\":5,\"lineFinish\":6,\"md5\":\"m\","
            "\"parameters\":[{\"name\":\"А\",\"defaultValue\":\"\",\"byValue\":true},"
            "{\"name\":\"Б\",\"defaultValue\":\"\\\"x\\\"\",\"byValue\":false}],"
            "\"bodyMD5\":\"b\",\"locals\":[\"Итог\"]}],"
            "\"startBlock\":{\"exists\":true,\"lexemStart\":0,\"lexemFinish\":1,\"lineStart\":1,"
            "\"lineFinish\":2,\"md5\":\"s\",\"bodyMD5\":\"sb\"},"
            "\"endBlock\":{\"exists\":false,\"lexemStart\":0,\"lexemFinish\":0,\"lineStart\":0,"
            "\"lineFinish\":0,\"md5\":\"\",\"bodyMD5\":\"\"},"
            "\"strings\":[{\"value\":\"Справочник.Товары\",\"lexem\":7,\"line\":8}],"
            "\"calls\":[{\"name\":\"Общий.Ф\",\"type\":3,\"cycle\":-32768,\"lexem\":9,\"line\":10,"
            "\"needResult\":true,\"asFunction\":false,\"parameters\":[\"а\",\"\",\"Б(1, 2)\"],"
            "\"definition\":0}],\"moduleBodyMD5\":\"mb\"}");
}

// Many warnings, most of them alike, long ones and short ones with escaped units, across the
// writer's buffer as it is handed over.
TEST(JsonReport, ManyWarningsAcrossTheBuffer) {
  ModuleModel model(false);
  const Text same = u"Ошибка при разборе строки с директивой " + Text(200, u'ж');
  std::string expected;
  for (int i = 0; i < 400; ++i) {
    const Text warning = i % 5 == 4 ? u"другое " + Text(i % 7, u'\t') : same;
    model.addMessageAt({}, warning);
    std::string json;
    for (char16_t unit : warning)
      json += unit == u'\t' ? "\\u0009" : platform::utf16ToUtf8(TextView(&unit, 1));
    expected += (i ? ",\"" : "\"") + json + "\"";
  }
  EXPECT_TRUE(reportHolds(model, "\"warnings\":[" + expected + "],"));
}

// Numbers of every length, and negative ones, are written as they would be by any conversion.
TEST(JsonReport, NumbersOfEveryLength) {
  const int32_t numbers[] = {0,    7,    10,   42,    99,     100,        305, 999,
                             1000, 4096, 9999, 10000, 123456, 2147483647, -1,  -32768};
  for (int32_t number : numbers) {
    ModuleModel model(false);
    model.strings.push_back({number, number, u"x"});
    const std::string text = std::to_string(number);
    EXPECT_TRUE(reportHolds(model, "\"lexem\":" + text + ",\"line\":" + text + "}")) << number;
  }
}

// A digest of 36 plain ASCII units goes out as it stands; any other 36 units are escaped and
// encoded as every text is, wherever the odd unit stands.
TEST(JsonReport, DigestsOfEveryShape) {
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
  for (const Case& c : cases) {
    ModuleModel model(false);
    model.moduleDigest = c.digest;
    EXPECT_TRUE(reportHolds(model, "\"moduleMD5\":\"" + c.json + "\",")) << c.json;
  }
}

// A text longer than the writer's buffer goes out in pieces: every surrogate pair must stay whole
// wherever a piece ends (after the first unit here every pair starts at an odd index), and the
// escapes and the lone surrogate at the end come out as in a short text.
TEST(JsonReport, LongTextKeepsItsPairsAcrossPieces) {
  ModuleModel model(false);
  Text value = u"x";
  std::string expected = "x";
  for (int i = 0; i < 40000; ++i) {
    value += u"\U0001F600";
    expected += "\xF0\x9F\x98\x80";
  }
  value += u"\"\\\x1F";
  value += char16_t(0xD83D);
  expected += "\\\"\\\\\\u001f\xEF\xBF\xBD";
  model.strings.push_back({7, 8, value});
  EXPECT_TRUE(
      reportHolds(model, "\"strings\":[{\"value\":\"" + expected + "\",\"lexem\":7,\"line\":8}]"));
}

// Texts are written eight units at a time where the first of the eight are plain ASCII or
// two-byte units, and unit by unit elsewhere and in the last three or fewer: every kind of unit at
// the first, a middle and the last place of the eight, and the limits of each kind, must come out
// as they would one by one.
TEST(JsonReport, TextsOfEveryKindOfUnitAnywhereInTheirGroup) {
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
  for (const Case& c : cases) {
    ModuleModel model(false);
    model.strings.push_back({7, 8, c.text});
    EXPECT_TRUE(reportHolds(model, "\"strings\":[{\"value\":\"" + c.json + "\",\"lexem\""))
        << c.json;
  }
}

}  // namespace
}  // namespace brenn::cli
