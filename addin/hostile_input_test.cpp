// Hostile host calls: every member number with every kind of odd parameter, in every state of
// the analyzer, and texts with zero units, lone surrogates or of great length.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "addin/dispatch.h"
#include "addin/member_table.h"
#include "analyzer/module_analyzer.h"
#include "platform/file.h"
#include "platform/test_files.h"

namespace brenn::addin {
namespace {

using Params = std::vector<Value>;

Text writeModule(const std::string& name, const std::string& bytes) {
  return platform::writeTestFile(name + ".txt", bytes);
}

const char kModule[] =
    "Перем А;\n"
    "Функция Сумма(А, Знач Б = 10) Экспорт\n"
    "  Возврат А + Б;\n"
    "КонецФункции\n"
    "Процедура Показать()\n"
    "  Ф = ПолучитьФорму(\"Справочник.Товары.Форма\");\n"
    "  Выполнить(Сумма(1,));\n"
    "КонецПроцедуры\n"
    "КонецЦикла;\n";

/// Values a host may pass for any parameter: odd types, limits, texts that are not names.
std::vector<Value> hostileValues() {
  const double inf = std::numeric_limits<double>::infinity();
  return {
      Value::empty(),
      Value::unsupported(),
      Value::ofBool(true),
      Value::ofInteger(INT64_MIN),
      Value::ofInteger(int64_t{1} << 40),
      Value::ofInt32(INT32_MIN),
      Value::ofInt32(INT32_MAX),
      Value::ofInt32(-1),
      Value::ofInt16(INT16_MIN),
      Value::ofDouble(std::nan("")),
      Value::ofDouble(inf),
      Value::ofDouble(-0.5),
      Value::ofDouble(1e300),
      Value::ofText(u""),
      Value::ofText(Text(u"1\0 2", 4)),
      Value::ofText(u"\xD800"),
      Value::ofText(u"\xDFFF\xD800x"),
      Value::ofText(u"-2147483649"),
      Value::ofText(u"  7  "),
      Value::ofText(Text(100000, u'Ж')),
  };
}

/// One, two and three copies of each value, and no parameters at all.
std::vector<Params> hostileParams() {
  std::vector<Params> all = {{}};
  for (const Value& value : hostileValues()) {
    all.push_back({value});
    all.push_back({value, value});
    all.push_back({value, value, value});
  }
  return all;
}

Value::Type valueTypeOf(ResultType type) {
  switch (type) {
  case ResultType::Text:
    return Value::Type::Text;
  case ResultType::Int32:
    return Value::Type::Int32;
  case ResultType::Int16:
    return Value::Type::Int16;
  case ResultType::Bool:
    return Value::Type::Bool;
  case ResultType::None:
    break;
  }
  return Value::Type::Empty;
}

/// Calls every member, and numbers around the table, with every hostile parameter list; a
/// call either gives a value of the member's type or is refused and leaves the value alone.
void callEverything(MemberDispatch& dispatch, const char* state) {
  const std::vector<Params> params = hostileParams();
  const int32_t debugMode = static_cast<int32_t>(Member::EnableDebugMode);
  for (int32_t member = -2; member <= MemberDispatch::memberCount() + 1; ++member) {
    // Opening a debug log at a hostile path would write files where the test runs.
    if (member == debugMode)
      continue;
    for (size_t p = 0; p < params.size(); ++p) {
      Value result = Value::ofInt32(77);
      if (dispatch.callAsFunc(member, params[p], result)) {
        EXPECT_EQ(result.type, valueTypeOf(MemberDispatch::resultType(member)))
            << state << " member " << member << " params " << p;
      } else {
        EXPECT_EQ(result.integer, 77) << state << " member " << member << " params " << p;
      }
      dispatch.callAsProc(member, params[p]);
    }
  }
}

TEST(HostileHostCalls, EveryMemberWithEveryOddParameterInEveryState) {
  ModuleAnalyzer analyzer;
  MemberDispatch dispatch(analyzer);
  callEverything(dispatch, "no model");
  ASSERT_TRUE(analyzer.parseFile(writeModule("good", kModule), 7, true));
  callEverything(dispatch, "after a module");
  // A definitions error leaves a model with what was found before it.
  ASSERT_FALSE(
      analyzer.parseFile(writeModule("broken", "Процедура А()\nПроцедура Б()\n"), 7, true));
  ASSERT_NE(analyzer.model(), nullptr);
  callEverything(dispatch, "after a failed module");
  analyzer.set82();
  ASSERT_TRUE(analyzer.parseFile(writeModule("good82", kModule), 0, false));
  callEverything(dispatch, "8.2 mode without strings and calls");
}

TEST(HostileHostCalls, SelectionsOfAnEarlierModuleNeverReachIntoALaterOne) {
  ModuleAnalyzer analyzer;
  MemberDispatch dispatch(analyzer);
  ASSERT_TRUE(analyzer.parseFile(writeModule("many", kModule), 7, true));
  Value result;
  const auto call = [&](Member member, const Params& params = {}) {
    EXPECT_TRUE(dispatch.callAsFunc(static_cast<int32_t>(member), params, result))
        << static_cast<int32_t>(member);
    return result;
  };
  ASSERT_TRUE(call(Member::GetFunctionInfo, {Value::ofInt32(1)}).boolean);
  ASSERT_TRUE(call(Member::GetCallInfo, {Value::ofInt32(1)}).boolean);
  ASSERT_TRUE(call(Member::GetStringInfo, {Value::ofInt32(0)}).boolean);
  // A module with no records at all replaces the one selected into.
  ASSERT_TRUE(analyzer.parseFile(writeModule("empty", ""), 7, true));
  EXPECT_EQ(call(Member::FunctionName).text, u"");
  EXPECT_EQ(call(Member::FunctionParameters).integer, 0);
  EXPECT_EQ(call(Member::FunctionParametrName, {Value::ofInt32(0)}).text, u"");
  EXPECT_EQ(call(Member::CallName).text, u"");
  EXPECT_EQ(call(Member::CallParametr, {Value::ofInt32(0)}).text, u"");
  EXPECT_EQ(call(Member::StringValue).text, u"");
  EXPECT_EQ(call(Member::Warning, {Value::ofInt32(0)}).text, u"");
  EXPECT_EQ(call(Member::BlockMD5, {Value::ofBool(true)}).text, u"");
}

TEST(HostileHostCalls, PathsWithAZeroUnitOpenNothing) {
  ModuleAnalyzer analyzer;
  const Text real = writeModule("zero", kModule);
  const Text invalid = platform::errorDescription(EINVAL);
  // The zero would otherwise cut the path back to the name of the real module.
  EXPECT_FALSE(analyzer.parseFile(real + Text(u"\0.other", 7), 7, true));
  EXPECT_EQ(analyzer.getError(), invalid);
  EXPECT_EQ(analyzer.model(), nullptr);
  EXPECT_FALSE(analyzer.enableDebugMode(real + Text(u"\0.log", 5)));
  EXPECT_EQ(analyzer.getError(), invalid);
  std::ifstream stillThere(platform::utf16ToUtf8(real), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stillThere), {}), kModule);
}

TEST(HostileHostCalls, DebugLogAtPathsThatCannotBeFiles) {
  ModuleAnalyzer analyzer;
  MemberDispatch dispatch(analyzer);
  const int32_t debugMode = static_cast<int32_t>(Member::EnableDebugMode);
  const std::string folder = platform::testPath("");
  for (const Text& path : {Text(), platform::utf8ToUtf16(folder),
                           platform::utf8ToUtf16(folder + "no/such/folder/log.txt"),
                           platform::utf8ToUtf16(folder) + Text(1000, u'Ж')}) {
    Value result = Value::ofBool(true);
    ASSERT_TRUE(dispatch.callAsFunc(debugMode, {Value::ofText(path)}, result));
    EXPECT_FALSE(result.boolean) << platform::utf16ToUtf8(path);
    EXPECT_FALSE(analyzer.getError().empty()) << platform::utf16ToUtf8(path);
  }
  // With the log refused, parsing goes on as without one.
  EXPECT_TRUE(analyzer.parseFile(writeModule("after_log", kModule), 7, true));
}

TEST(HostileHostCalls, TextsOfAnyContentAreDigestedAndRegistered) {
  ModuleAnalyzer analyzer;
  MemberDispatch dispatch(analyzer);
  const Text texts[] = {Text(u"a\0b", 3), u"\xD800", u"\xDFFF\xD800", Text(1 << 20, u'Я'), u""};
  for (const Text& text : texts) {
    Value digest;
    ASSERT_TRUE(dispatch.callAsFunc(static_cast<int32_t>(Member::StringMD5), {Value::ofText(text)},
                                    digest));
    EXPECT_EQ(digest.text.size(), 36u) << text.size();
    EXPECT_TRUE(dispatch.callAsProc(static_cast<int32_t>(Member::AddNameCommonModule),
                                    {Value::ofText(text)}));
    EXPECT_TRUE(dispatch.callAsProc(static_cast<int32_t>(Member::AddNameSearchFunction),
                                    {Value::ofText(text)}));
  }
  // The odd names stay harmless for the call finder.
  EXPECT_TRUE(analyzer.parseFile(writeModule("names", kModule), 7, true));
}

}  // namespace
}  // namespace brenn::addin
