// Tests of the JSON report: key order, 16-bit fields, the facts, and the no-model form.
#include "cli/brenn/json_report.h"

#include <gtest/gtest.h>

#include <string>

#include "analyzer/lexer.h"
#include "analyzer/module_analyzer.h"
#include "analyzer/module_facts.h"

namespace brenn::cli {
namespace {

// An analyzer that has parsed nothing has no model, and the report must still hold every key:
// arrays are empty, digests are empty texts, and blocks and error places are null. The quotes in
// the path check that it is escaped.
TEST(JsonReport, WithoutModel) {
  const ModuleAnalyzer analyzer;
  EXPECT_EQ(jsonReport("dir/\"a\".txt", false, analyzer),
            "{\"file\":\"dir/\\\"a\\\".txt\",\"parsed\":false,\"error\":\"\",\"errorLine\":null,"
            "\"errorColumn\":null,\"moduleMD5\":\"\",\"warnings\":[],\"warningPositions\":[],"
            "\"functions\":[],\"startBlock\":null,\"endBlock\":null,"
            "\"strings\":[],\"calls\":[],\"moduleBodyMD5\":\"\",\"headerCommentMD5\":\"\","
            "\"betweenCodeMD5\":\"\",\"betweenCommentMD5\":\"\",\"callsByModuleName\":[],"
            "\"describedNames\":[]}");
}

// Builds a model and its facts by hand, with values chosen to tell neighbouring fields apart, and
// compares the whole line, so a key that is renamed, moved or dropped fails the test. The analyzer
// stays untouched and supplies only the empty error and its null place.
TEST(JsonReport, EveryRecord) {
  const ModuleAnalyzer analyzer;
  ModuleModel model(false);
  model.moduleDigest = u"d41d8cd9-8f00-b204-e980-0998ecf8427e";
  model.addWarning(u"Строка %d: \"%s\"\\", 3, u"таб\tи\x01");
  // This one has a place, so the second position must be an object, in step with the second
  // warning.
  model.addWarningAt({2, 5}, u"Второе");
  FunctionInfo function;
  function.name = u"Сумма";
  function.isFunction = true;
  function.isExport = true;
  // This value and the next do not fit in a signed 16-bit field: 0x1001F is expected as 31 and
  // 0xFFFF as -1.
  function.contextMask = 0x1001F;
  function.directive82 = 0xFFFF;
  function.lexemStart = 1;
  function.lexemDeclarationFinish = 2;
  function.lexemFinish = 3;
  function.lineStart = 4;
  function.lineDeclarationFinish = 5;
  function.lineFinish = 6;
  function.md5 = u"m";
  // One parameter without a default and one whose default is a quoted text: the first is expected
  // as "", the second with its quotes escaped.
  function.parameters.push_back({u"А", std::nullopt, true});
  function.parameters.push_back({u"Б", Text(u"\"x\""), false});
  model.functions.push_back(function);
  model.startBlock = {true, 0, 1, 1, 2, u"s"};
  model.strings.push_back({7, 8, u"Справочник.Товары"});
  // The cycle 0x18000 is expected as -32768. The arguments include an empty one, which must stay
  // in the list, and one with a comma inside, which must stay whole.
  model.calls.push_back(
      {u"Общий.Ф", 3, 0x18000, 9, 10, true, false, {u"а", u"", u"Б(1, 2)"}, 0, 3});
  ModuleFacts facts;
  facts.locals.push_back(u"Итог");
  // One definition for the one function: the counts must match, or the report would drop all the
  // facts.
  facts.definitions.push_back({u"b", 0, 1, {u"c", u"k"}});
  facts.bodyMD5 = u"mb";
  facts.startBodyMD5 = u"sb";
  facts.startSplit = {u"sc", u"sk"};
  facts.headerCommentMD5 = u"h";
  facts.betweenSplit = {u"bc", u"bk"};
  facts.callsByModuleName.push_back({u"Склад", u"Списать", u"Модуль", 0, 11, 0, 3});
  // The empty variable is expected as null, and the definition -1 is written as it stands.
  facts.callsByModuleName.push_back({u"Склад", u"Открыть", u"", 0, 12, -1, 40});
  // The end block was never set, so it is expected as an object with "exists" false and empty
  // digests, not as null.
  EXPECT_EQ(
      jsonReport("m.txt", true, analyzer, &model, &facts, {u"Объект", u"Товары"}),
      "{\"file\":\"m.txt\",\"parsed\":true,\"error\":\"\",\"errorLine\":null,"
      "\"errorColumn\":null,\"moduleMD5\":\"d41d8cd9-8f00-b204-e980-0998ecf8427e\","
      "\"warnings\":[\"Строка 3: \\\"таб\\u0009и\\u0001\\\"\\\\\",\"Второе\"],"
      "\"warningPositions\":[null,{\"line\":2,\"column\":5}],"
      "\"functions\":[{\"name\":\"Сумма\",\"isFunction\":true,\"isExport\":true,\"flags\":31,"
      "\"directive82\":-1,\"lexemStart\":1,\"lexemDeclarationFinish\":2,\"lexemFinish\":3,"
      "\"lineStart\":4,\"lineDeclarationFinish\":5,\"lineFinish\":6,\"md5\":\"m\","
      "\"parameters\":[{\"name\":\"А\",\"defaultValue\":\"\",\"byValue\":true},"
      "{\"name\":\"Б\",\"defaultValue\":\"\\\"x\\\"\",\"byValue\":false}],"
      "\"bodyMD5\":\"b\",\"locals\":[\"Итог\"],\"codeMD5\":\"c\",\"commentMD5\":\"k\"}],"
      "\"startBlock\":{\"exists\":true,\"lexemStart\":0,\"lexemFinish\":1,\"lineStart\":1,"
      "\"lineFinish\":2,\"md5\":\"s\",\"bodyMD5\":\"sb\",\"codeMD5\":\"sc\","
      "\"commentMD5\":\"sk\"},"
      "\"endBlock\":{\"exists\":false,\"lexemStart\":0,\"lexemFinish\":0,\"lineStart\":0,"
      "\"lineFinish\":0,\"md5\":\"\",\"bodyMD5\":\"\",\"codeMD5\":\"\",\"commentMD5\":\"\"},"
      "\"strings\":[{\"value\":\"Справочник.Товары\",\"lexem\":7,\"line\":8}],"
      "\"calls\":[{\"name\":\"Общий.Ф\",\"type\":3,\"cycle\":-32768,\"lexem\":9,\"line\":10,"
      "\"column\":3,\"needResult\":true,\"asFunction\":false,\"parameters\":[\"а\",\"\",\"Б("
      "1, 2)\"],"
      "\"definition\":0}],\"moduleBodyMD5\":\"mb\",\"headerCommentMD5\":\"h\","
      "\"betweenCodeMD5\":\"bc\",\"betweenCommentMD5\":\"bk\","
      "\"callsByModuleName\":[{\"module\":\"Склад\",\"procedure\":\"Списать\","
      "\"variable\":\"Модуль\",\"lookup\":0,\"line\":11,\"column\":3,\"definition\":0},"
      "{\"module\":\"Склад\",\"procedure\":\"Открыть\",\"variable\":null,\"lookup\":0,"
      "\"line\":12,\"column\":40,\"definition\":-1}],\"describedNames\":[\"Объект\",\"Товары\"]}");
}

}  // namespace
}  // namespace brenn::cli
