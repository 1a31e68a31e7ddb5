// Tests of the member dispatch: names, counts, kinds and the routing of calls and parameters.
#include "addin/dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/member_table.h"
#include "analyzer/module_analyzer.h"
#include "platform/letters.h"
#include "platform/test_files.h"

namespace brenn::addin {
namespace {

using platform::utf8;

// An exact search must give the same number for both names of a member, such as 5 for "ParseFile"
// and "ПрочитатьФайл". The rows with -1 hold the near misses: another letter case, a trailing
// space, a mere beginning of a name, both names joined by a comma, and empty text.
TEST(DispatchTest, FindMethodIsExactAndCaseSensitive) {
  const struct {
    platform::TextView name;
    int32_t member;
  } cases[] = {
      {u"Version", 0},
      {u"Версия", 0},
      {u"ParseFile", 5},
      {u"ПрочитатьФайл", 5},
      {u"CallParametr", 48},
      {u"ХэшСтроки", 51},
      {u"version", -1},
      {u"ПРОЧИТАТЬФАЙЛ", -1},
      {u"ParseFile ", -1},
      {u"Parse", -1},
      {u"ParseFile,ПрочитатьФайл", -1},
      {u"", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MemberDispatch::findMethod(c.name), c.member) << utf8(c.name);
  }
}

// Automation clients look names up in any letter case, Cyrillic included.
TEST(DispatchTest, FindMethodAnyCaseIgnoresLetterCase) {
  // Only letter case is relaxed here. A trailing space, a shortened name and empty text are
  // refused just as in the exact search.
  const struct {
    platform::TextView name;
    int32_t member;
  } cases[] = {
      {u"version", 0},   {u"VERSION", 0},    {u"прочитатьфайл", 5},  {u"ПРОЧИТАТЬФАЙЛ", 5},
      {u"pArSeFiLe", 5}, {u"хэшстроки", 51}, {u"ВызовПараметр", 48}, {u"parsefile ", -1},
      {u"Parse", -1},    {u"", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MemberDispatch::findMethodAnyCase(c.name), c.member) << utf8(c.name);
  }
}

// Goes from number to name and back for both aliases. The second search gets the name in upper
// case, so the test also fails when names of two members differ only in letter case, because one
// of them would then lead to the other's number.
TEST(DispatchTest, EveryNameLeadsBackToItsMember) {
  // The count is written out on purpose of comparison: a new member means changing it here, and
  // the bound of 52 in the tests below with it.
  EXPECT_EQ(MemberDispatch::memberCount(), 52);
  for (int32_t member = 0; member < MemberDispatch::memberCount(); ++member) {
    for (int32_t alias = 0; alias < 2; ++alias) {
      platform::Text name = MemberDispatch::methodName(member, alias);
      EXPECT_FALSE(name.empty()) << member << " " << alias;
      EXPECT_EQ(MemberDispatch::findMethod(name), member) << utf8(name);
      EXPECT_EQ(MemberDispatch::findMethodAnyCase(platform::upperText(name)), member) << utf8(name);
    }
  }
}

// Empty text answers a wrong alias of a valid member (5 with 2 or -1) as well as a wrong number.
// 52 is the first number past the last row, 51.
TEST(DispatchTest, MethodNameOutsideTheTableIsEmpty) {
  EXPECT_EQ(MemberDispatch::methodName(0, 0), u"Version");
  EXPECT_EQ(MemberDispatch::methodName(0, 1), u"Версия");
  EXPECT_EQ(MemberDispatch::methodName(50, 1), u"Предупреждение");
  const int32_t outside[][2] = {{5, 2}, {5, -1}, {52, 0}, {-1, 0}, {INT32_MIN, 1}};
  for (const auto& c : outside) {
    EXPECT_EQ(MemberDispatch::methodName(c[0], c[1]), u"") << c[0] << " " << c[1];
  }
}

TEST(DispatchTest, ParameterCountsKindsAndResultTypes) {
  // The range runs past both ends of the table, so the answers for unknown numbers are checked by
  // the same loop.
  for (int32_t member = -2; member < 60; ++member) {
    bool procedure = member == 1 || member == 2 || member == 3 || member == 6;
    bool oneParam = member == 2 || member == 3 || member == 8 || member == 10 || member == 15 ||
                    (member >= 29 && member <= 37) || member == 39 || member == 48 ||
                    member == 50 || member == 51;
    int32_t params = member == 5 ? 3 : oneParam ? 1 : 0;
    EXPECT_EQ(MemberDispatch::paramCount(member), params) << member;
    // Outside the table this is true while the result type is None, so the two answers are not
    // opposites: member 52 has no parameters, claims a return value and has no result type. A
    // caller cannot use this answer to tell whether a member exists.
    EXPECT_EQ(MemberDispatch::hasReturnValue(member), !procedure) << member;
    bool inTable = member >= 0 && member < 52;
    EXPECT_EQ(MemberDispatch::resultType(member) == ResultType::None, procedure || !inTable)
        << member;
  }
  EXPECT_EQ(MemberDispatch::resultType(0), ResultType::Text);
  EXPECT_EQ(MemberDispatch::resultType(5), ResultType::Bool);
  EXPECT_EQ(MemberDispatch::resultType(17), ResultType::Int16);
  EXPECT_EQ(MemberDispatch::resultType(38), ResultType::Int32);
  EXPECT_EQ(MemberDispatch::resultType(41), ResultType::Int16);
  // The count of a call's arguments is 16 bits wide, although the count of a definition's
  // parameters, member 28, is declared with 32.
  EXPECT_EQ(MemberDispatch::resultType(47), ResultType::Int16);
}

class DispatchCallTest : public ::testing::Test {
 protected:
  // The analyzer is declared before the dispatch, which keeps a reference to it, so it is built
  // first and destroyed last. Each test gets a fresh pair, so 8.2 mode and registered names do not
  // carry over.
  ModuleAnalyzer analyzer;
  MemberDispatch dispatch{analyzer};
};

TEST_F(DispatchCallTest, FunctionsAndProceduresOnlyThroughTheirOwnCall) {
  Value result;
  ASSERT_TRUE(dispatch.callAsFunc(0, {}, result));
  EXPECT_EQ(result.type, Value::Type::Text);
  EXPECT_EQ(result.text, u"1.0.0.7");

  // 77 is a marker: if the refused call wrote anything into the result, the check below would see
  // another number.
  result = Value::ofInt32(77);
  EXPECT_FALSE(dispatch.callAsFunc(1, {}, result));
  // Refusal has to come before the handler runs. Member 1 is the procedure that turns 8.2 mode on,
  // so the mode still being off shows that nothing was carried out.
  EXPECT_FALSE(analyzer.is82());
  EXPECT_EQ(result.integer, 77) << "a refused call leaves the result alone";
  EXPECT_TRUE(dispatch.callAsProc(1, {}));
  EXPECT_TRUE(analyzer.is82());

  EXPECT_FALSE(dispatch.callAsProc(0, {}));
  for (int32_t outside : {-1, 52, INT32_MAX}) {
    EXPECT_FALSE(dispatch.callAsProc(outside, {})) << outside;
    EXPECT_FALSE(dispatch.callAsFunc(outside, {}, result)) << outside;
  }
}

// The automation route calls procedures and functions alike, and says why it refuses a call.
TEST_F(DispatchCallTest, InvokeCarriesOutEveryKindOfMember) {
  using Status = InvokeOutcome::Status;
  // Starts with a number, so that the empty type below proves that the call itself cleared the
  // value.
  Value result = Value::ofInt32(77);
  InvokeOutcome outcome = dispatch.invoke(static_cast<int32_t>(Member::Set82), {}, result);
  EXPECT_EQ(outcome.status, Status::Done);
  EXPECT_TRUE(analyzer.is82());
  EXPECT_EQ(result.type, Value::Type::Empty) << "a procedure has no value";

  const int32_t parseFile = static_cast<int32_t>(Member::ParseFile);
  const Value path = Value::ofText(u"/no/such/dir/module.txt");
  // The parameter number is given only for a failed conversion; the other outcomes leave it at -1.
  // An empty value still counts as a parameter, which is why one of them is too many for member 0.
  // A file that does not exist still ends in Done, since the status tells whether the member ran
  // and not what it returned.
  const struct {
    const char* what;
    int32_t member;
    std::vector<Value> params;
    Status status;
    int32_t param;
  } cases[] = {
      {"missing file: a false result",
       parseFile,
       {path, Value::ofInt16(7), Value::ofBool(true)},
       Status::Done,
       -1},
      {"outside the table", 52, {}, Status::UnknownMember, -1},
      {"below the table", -1, {}, Status::UnknownMember, -1},
      {"too few", parseFile, {path, Value::ofInt16(7)}, Status::BadParamCount, -1},
      {"too many", 0, {Value::empty()}, Status::BadParamCount, -1},
      {"contexts beyond 16 bits",
       parseFile,
       {path, Value::ofInt32(1 << 20), Value::ofBool(true)},
       Status::TypeMismatch,
       1},
      {"flag of a word",
       parseFile,
       {path, Value::ofInt16(7), Value::ofText(u"да")},
       Status::TypeMismatch,
       2},
      {"unsupported text",
       parseFile,
       {Value::unsupported(), Value::ofInt16(7), Value::empty()},
       Status::TypeMismatch,
       0},
  };
  for (const auto& c : cases) {
    outcome = dispatch.invoke(c.member, c.params, result);
    EXPECT_EQ(outcome.status, c.status) << c.what;
    EXPECT_EQ(outcome.param, c.param) << c.what;
  }
  // Runs the first row once more because all rows share one result, and by now the refused calls
  // have followed it. This shows the value that belongs to Done.
  ASSERT_EQ(dispatch.invoke(parseFile, cases[0].params, result).status, Status::Done);
  EXPECT_EQ(result.type, Value::Type::Bool);
  EXPECT_FALSE(result.boolean);
}

TEST_F(DispatchCallTest, ParametersAreConvertedOrTheCallIsRefused) {
  const int32_t getCallInfo = static_cast<int32_t>(Member::GetCallInfo);
  Value result;
  EXPECT_FALSE(dispatch.callAsFunc(getCallInfo, {}, result)) << "missing parameter";
  EXPECT_FALSE(dispatch.callAsFunc(getCallInfo, {Value::unsupported()}, result));
  // 3e9 is above the largest 32-bit signed number, 2147483647, so it cannot become an index and
  // the call is refused.
  EXPECT_FALSE(dispatch.callAsFunc(getCallInfo, {Value::ofDouble(3e9)}, result));
  EXPECT_FALSE(dispatch.callAsFunc(getCallInfo, {Value::ofText(u"второй")}, result));
  // A fraction is no reason to refuse. The call is carried out and returns true, while its own
  // result is false because no module has been analysed; the two answers must not be mixed up.
  ASSERT_TRUE(dispatch.callAsFunc(getCallInfo, {Value::ofDouble(0.4)}, result));
  EXPECT_EQ(result.type, Value::Type::Bool);
  EXPECT_FALSE(result.boolean) << "no model, nothing to select";

  const int32_t addNameCommonModule = static_cast<int32_t>(Member::AddNameCommonModule);
  EXPECT_FALSE(dispatch.callAsProc(addNameCommonModule, {}));
  EXPECT_TRUE(dispatch.callAsProc(addNameCommonModule, {Value::ofText(u"ОбщийМодуль")}));
  // A number given for a text parameter is registered as its decimal text, and the empty value on
  // the next line as empty text.
  EXPECT_TRUE(dispatch.callAsProc(addNameCommonModule, {Value::ofInt32(15)}));
  EXPECT_TRUE(dispatch.callAsProc(addNameCommonModule, {Value::empty()}));
  const NameList& modules = analyzer.vocabulary().commonModules();
  // Three names for three accepted calls: the call without a parameter added nothing, and the
  // empty name is kept in its place.
  ASSERT_EQ(modules.size(), 3u);
  EXPECT_EQ(modules.nameAt(0), u"ОбщийМодуль");
  EXPECT_EQ(modules.nameAt(1), u"15");
  EXPECT_EQ(modules.nameAt(2), u"");
}

// The number is turned into text before the digest is taken, so 42 and "42" cannot be told apart
// by their digests.
TEST_F(DispatchCallTest, StringDigestOfANumberIsTheDigestOfItsDecimalText) {
  const int32_t stringMD5 = static_cast<int32_t>(Member::StringMD5);
  Value ofNumber;
  Value ofText;
  ASSERT_TRUE(dispatch.callAsFunc(stringMD5, {Value::ofInt16(42)}, ofNumber));
  ASSERT_TRUE(dispatch.callAsFunc(stringMD5, {Value::ofText(u"42")}, ofText));
  EXPECT_EQ(ofNumber.type, Value::Type::Text);
  EXPECT_EQ(ofNumber.text, ofText.text);
}

TEST_F(DispatchCallTest, ParseFileOfAMissingFileIsCarriedOutAndGivesFalse) {
  const int32_t parseFile = MemberDispatch::findMethod(u"ПрочитатьФайл");
  // Starts as true, so the false below must have been written by the call.
  Value result = Value::ofBool(true);
  ASSERT_TRUE(dispatch.callAsFunc(
      parseFile,
      {Value::ofText(u"/no/such/dir/module.txt"), Value::ofInt16(7), Value::ofBool(true)}, result));
  EXPECT_EQ(result.type, Value::Type::Bool);
  EXPECT_FALSE(result.boolean);
  // 1 << 20 is 1048576, which does not fit in 16 bits. Here the call itself is refused, unlike the
  // missing file above, which was carried out with a false result.
  EXPECT_FALSE(dispatch.callAsFunc(
      parseFile, {Value::ofText(u"x"), Value::ofInt32(1 << 20), Value::ofBool(true)}, result))
      << "contexts beyond 16 bits";
  Value error;
  ASSERT_TRUE(dispatch.callAsFunc(static_cast<int32_t>(Member::GetError), {}, error));
  EXPECT_FALSE(error.text.empty());
}

TEST_F(DispatchCallTest, SixteenBitResultsKeepTheLowBits) {
  // 40000 open loops put the call at a depth beyond 16 bits, on line 40001.
  std::string source;
  // Each line opens a loop that is never closed, so the depth grows by one per line and the call
  // after the last of them stands at depth 40000.
  for (int i = 0; i < 40000; ++i) {
    source += "Пока 1 Цикл\n";
  }
  source += "Выполнить(1);";
  ASSERT_TRUE(
      analyzer.parseFile(platform::writeTestFile("dispatch_deep_loops.txt", source), 7, true));

  Value result;
  // Selects the first call; the three reads below refer to this selection and take no index.
  ASSERT_TRUE(dispatch.callAsFunc(MemberDispatch::findMethod(u"ВызовПолучитьИнформацию"),
                                  {Value::ofInt32(0)}, result));
  EXPECT_EQ(result.type, Value::Type::Bool);
  EXPECT_TRUE(result.boolean);
  ASSERT_TRUE(dispatch.callAsFunc(MemberDispatch::findMethod(u"ВызовЦикл"), {}, result));
  EXPECT_EQ(result.type, Value::Type::Int16);
  // 40000 does not fit in a signed 16-bit number, whose largest value is 32767. Its low 16 bits
  // read as signed give 40000 - 65536 = -25536.
  EXPECT_EQ(result.integer, 40000 - 65536);
  ASSERT_TRUE(dispatch.callAsFunc(MemberDispatch::findMethod(u"ВызовНомерСтроки"), {}, result));
  EXPECT_EQ(result.type, Value::Type::Int32);
  // Line numbers are declared with 32 bits, so this one arrives whole where the depth did not.
  EXPECT_EQ(result.integer, 40001);
  ASSERT_TRUE(dispatch.callAsFunc(MemberDispatch::findMethod(u"ВызовТип"), {}, result));
  EXPECT_EQ(result.type, Value::Type::Int16);
  EXPECT_EQ(result.integer, 0);
}

}  // namespace
}  // namespace brenn::addin
