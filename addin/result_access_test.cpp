// Tests of reading results back: neutral values before any module, selections and limits.
#include "addin/result_access.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/test_files.h"

namespace brenn::addin {
namespace {

// Parses small modules through a real ModuleAnalyzer and reads them back through ResultAccess,
// with a Selection shared between calls as the host would have it. One test runs before any parse
// and expects neutral values everywhere. The fixture tests start from one parsed module and check
// selections, fields, parameters and blocks, then what a failed and a successful further parse do
// to a selection. The indexes here mix plausible values with both ends of the int32 range, so a
// missing bounds check would show.
const int32_t kAnyIndex[] = {0, 1, -1, 99, INT32_MAX, INT32_MIN};
// The name becomes part of the file name, so modules with different names do not overwrite each
// other.
Text writeModule(const std::string& name, const std::string& source) {
  return platform::writeTestFile("access_" + name + ".txt", source);
}

const char kModule[] =
    "Перем Счетчик;\n"
    "Функция Сумма(А, Знач Б = 10) Экспорт\n"
    "  Возврат А + Б;\n"
    "КонецФункции\n"
    "Процедура Показать()\n"
    "  Ф = ПолучитьФорму(\"Справочник.Товары.Форма\");\n"
    "  Выполнить(Сумма(1,));\n"
    "КонецПроцедуры\n"
    "КонецЦикла;\n";

TEST(ResultAccessTest, WithoutAModelEverythingIsNeutral) {
  ModuleAnalyzer analyzer;
  Selection selection;
  ResultAccess access(analyzer, selection);
  EXPECT_EQ(access.moduleMD5(), u"");
  // Counts are not negative, so a sum of 0 means each of them is 0.
  EXPECT_EQ(access.stringsCount() + access.functionsCount() + access.callsCount() +
                access.warningsCount(),
            0);
  for (int32_t index : kAnyIndex) {
    EXPECT_FALSE(access.getStringInfo(index)) << index;
    EXPECT_FALSE(access.getFunctionInfo(index)) << index;
    EXPECT_FALSE(access.getCallInfo(index)) << index;
    EXPECT_EQ(access.warning(index), u"") << index;
    EXPECT_EQ(access.functionParametrName(index), u"") << index;
    EXPECT_EQ(access.functionParametrDefaultValue(index), u"") << index;
    EXPECT_FALSE(access.functionParametrByValue(index)) << index;
    EXPECT_EQ(access.callParametr(index), u"") << index;
  }
  for (bool ofStart : {true, false}) {
    EXPECT_FALSE(access.blockExists(ofStart));
    EXPECT_EQ(access.blockLexemStart(ofStart) + access.blockLexemFinish(ofStart) +
                  access.blockLineStart(ofStart) + access.blockLineFinish(ofStart),
              0);
    EXPECT_EQ(access.blockMD5(ofStart), u"");
  }
  // The joined text is empty only if each part is.
  EXPECT_EQ(access.stringValue() + access.functionName() + access.functionMD5() + access.callName(),
            u"");
  EXPECT_EQ(access.stringLexem() + access.stringLine() + access.functionDirectiv82() +
                access.functionFlags() + access.functionLexemStart() +
                access.functionLexemDeclarationFinish() + access.functionLexemFinish() +
                access.functionLineStart() + access.functionLineDeclarationFinish() +
                access.functionLineFinish() + access.functionParameters() + access.callType() +
                access.callCycle() + access.callLexem() + access.callLine() +
                access.callParameters(),
            0);
  EXPECT_FALSE(access.functionItsFunction() || access.functionItsExport() ||
               access.callNeedResult() || access.callAsFunction());
}

class ResultAccessModuleTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on a parsed
  // module; the analyzer's error text is printed with it.
  void SetUp() override {
    ASSERT_TRUE(analyzer.parseFile(writeModule("module", kModule), kAllContexts, true))
        << platform::utf16ToUtf8(analyzer.getError());
  }

  ModuleAnalyzer analyzer;
  Selection selection;
  // Holds references to the two members above, so a test can parse through analyzer and see the
  // effect through access.
  ResultAccess access{analyzer, selection};
};

TEST_F(ResultAccessModuleTest, SelectionsAndTheirLimits) {
  ASSERT_EQ(access.callsCount(), 3);
  // With 3 calls the valid indexes are 0 to 2, so 3 is the first one past the end.
  EXPECT_FALSE(access.getCallInfo(3));
  EXPECT_FALSE(access.getCallInfo(-1));
  EXPECT_EQ(access.callName(), u"") << "nothing selected yet";
  ASSERT_TRUE(access.getCallInfo(2));
  EXPECT_FALSE(access.getCallInfo(99));
  EXPECT_EQ(access.callName(), u"Сумма") << "a failed selection keeps the previous one";
  EXPECT_EQ(access.callType(), 1);
  EXPECT_EQ(access.callLine(), 7);
  EXPECT_TRUE(access.callNeedResult());
  EXPECT_TRUE(access.callAsFunction());
  // The call is Сумма(1,): the comma makes a second, empty parameter.
  ASSERT_EQ(access.callParameters(), 2);
  EXPECT_EQ(access.callParametr(0), u"1");
  for (int32_t index : kAnyIndex) {
    // Index 1 is the omitted argument and the others lie outside the list, yet all of them read as
    // empty.
    EXPECT_EQ(access.callParametr(index), index == 0 ? u"1" : u"") << index;
  }

  ASSERT_EQ(access.stringsCount(), 1);
  ASSERT_TRUE(access.getStringInfo(0));
  EXPECT_EQ(access.stringValue(), u"Справочник.Товары.Форма");
  EXPECT_EQ(access.stringLine(), 6);

  ASSERT_EQ(access.warningsCount(), 1);
  EXPECT_EQ(access.warning(0),
            u"В строке 9 встретилось окончание цикла для которого не было найдено начало");
  EXPECT_EQ(access.warning(1), u"");
  EXPECT_EQ(access.warning(-1), u"");
}

TEST_F(ResultAccessModuleTest, FunctionFieldsAndParameters) {
  ASSERT_EQ(access.functionsCount(), 2);
  ASSERT_TRUE(access.getFunctionInfo(0));
  EXPECT_EQ(access.functionName(), u"Сумма");
  EXPECT_TRUE(access.functionItsFunction());
  EXPECT_TRUE(access.functionItsExport());
  EXPECT_EQ(access.functionLineStart(), 2);
  EXPECT_EQ(access.functionLineFinish(), 4);
  // Checks the length of the digest text, not its value.
  EXPECT_EQ(access.functionMD5().size(), 36u);
  ASSERT_EQ(access.functionParameters(), 2);
  EXPECT_EQ(access.functionParametrName(1), u"Б");
  // Parameter 0 has neither a default nor Знач, parameter 1 has both, so each reader is seen
  // giving both outcomes.
  EXPECT_EQ(access.functionParametrDefaultValue(0), u"") << "no default value";
  EXPECT_EQ(access.functionParametrDefaultValue(1), u"10");
  EXPECT_FALSE(access.functionParametrByValue(0));
  EXPECT_TRUE(access.functionParametrByValue(1));
  EXPECT_EQ(access.functionParametrName(2), u"");
  EXPECT_FALSE(access.functionParametrByValue(-1));

  EXPECT_TRUE(access.blockExists(true));
  EXPECT_EQ(access.blockLineStart(true), 1);
  EXPECT_TRUE(access.blockExists(false));
  EXPECT_EQ(access.blockLineFinish(false), 9);
}

TEST_F(ResultAccessModuleTest, ANewModelClearsTheSelectionsAFailedLoadKeepsThem) {
  ASSERT_TRUE(access.getFunctionInfo(1));
  // The file cannot be read, so no new model is made: the two functions and the selection of the
  // second one remain.
  EXPECT_FALSE(analyzer.parseFile(u"/no/such/module.txt", kAllContexts, true));
  EXPECT_EQ(access.functionsCount(), 2);
  EXPECT_EQ(access.functionName(), u"Показать");

  ASSERT_TRUE(analyzer.parseFile(writeModule("second", "Процедура Другая()\nКонецПроцедуры"),
                                 kAllContexts, true));
  // The second parse made a new model, so the selection from the first no longer counts although
  // nothing has reset it explicitly.
  EXPECT_EQ(access.functionName(), u"");
  // The new module is one procedure with no code around it, so neither block exists.
  EXPECT_FALSE(access.blockExists(true));
  EXPECT_FALSE(access.blockExists(false));
  // Selecting again stamps the selection with the new model's number, and reading works from
  // there.
  ASSERT_TRUE(access.getFunctionInfo(0));
  EXPECT_EQ(access.functionName(), u"Другая");
}

}  // namespace
}  // namespace brenn::addin
