// Tests of the context sets, the directive evaluator and the preprocessor pass.
#include "analyzer/preprocessor.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/text.h"

namespace brenn {
namespace {

using platform::utf16ToUtf8;

TEST(ContextSetTest, BaseMasksOfTheEightSelections) {
  const int32_t expected[8] = {0, 21, 6, 23, 24, 29, 30, 31};
  for (int32_t selection = 0; selection < 8; ++selection) {
    EXPECT_EQ(ContextSet::ofSelection(selection).mask(), expected[selection])
        << "selection " << selection;
  }
  EXPECT_EQ(ContextSet::ofSelection(7 | 0x7FF8).mask(), 31) << "higher bits are ignored";
}

TEST(ContextSetTest, SetOperations) {
  ContextSet a = ContextSet::ofMask(21), b = ContextSet::ofMask(6);
  EXPECT_EQ(a.intersection(b).mask(), 4);
  EXPECT_EQ(a.unionWith(b).mask(), 23);
  EXPECT_EQ(a.complement().mask(), 10);
  EXPECT_TRUE(ContextSet::ofMask(0).empty());
  EXPECT_FALSE(a.empty());
}

/// Feeds the lines to a fresh evaluator and writes, per line, the effective mask after it,
/// followed by the message in brackets when the line was refused.
std::string trace(int32_t selection, const std::vector<platform::Text>& lines) {
  PreprocessorEvaluator evaluator;
  evaluator.reset(selection);
  std::string out;
  for (const platform::Text& line : lines) {
    bool accepted = evaluator.processLine(line);
    if (!out.empty())
      out += ' ';
    out += std::to_string(evaluator.currentEffectiveSet().mask());
    if (!accepted)
      out += " [" + utf16ToUtf8(evaluator.errorText().text()) + "]";
  }
  return out;
}

struct TraceCase {
  int32_t selection;
  std::vector<platform::Text> lines;
  std::string expected;
};

TEST(PreprocessorEvaluatorTest, BranchMasks) {
  const TraceCase cases[] = {
      {7, {u"#Если Сервер Тогда\n", u"#КонецЕсли\n"}, "6 31"},
      {7, {u"#Если Клиент Тогда\r\n", u"#Иначе\r\n", u"#КонецЕсли\r\n"}, "21 10 31"},
      {7,
       {u"#Если Сервер Тогда", u"#ИначеЕсли Клиент Тогда", u"#Иначе", u"#КонецЕсли"},
       "6 17 8 31"},
      {7, {u"#Если Клиент ИЛИ ВнешнееСоединение Тогда"}, "29"},
      {7, {u"#Если Клиент И НЕ Сервер Тогда"}, "17"},
      {7, {u"#Если НЕ (Клиент ИЛИ Сервер) Тогда"}, "8"},
      {7, {u"#если клиент или сервер тогда"}, "23"},
      {7, {u"#Если КлиентИЛИСервер Тогда"}, "23"},
      {7, {u"  #  If Client OR NOT Server Then  \n"}, "29"},
      {7, {u"#If ExternalConnection AND (Server OR Client) Then"}, "16"},
      {7, {u"#Если Клиент Тогда // примечание\n", u"#Иначе // иначе\n"}, "21 10"},
      {7, {u"#Если Клиент Тогда//примечание\n"}, "21"},
      // Nested blocks: the inner branch is limited by the outer one.
      {7,
       {u"#Если Клиент Тогда", u"#Если Сервер Тогда", u"#КонецЕсли", u"#Иначе", u"#КонецЕсли"},
       "21 4 21 10 31"},
      {2, {u"#Если Клиент Тогда", u"#КонецЕсли"}, "4 6"},
      {2,
       {u"#Если ВнешнееСоединение Тогда", u"#КонецЕсли"},
       "0 [Условие которое никогда не выполняется] 6"},
      {0,
       {u"#Если Клиент Тогда", u"#Иначе", u"#КонецЕсли"},
       "0 [Условие которое никогда не выполняется] 0 [Условие которое никогда не выполняется] "
       "0"},
      // The taken set grows with each branch, so a later branch gets only what is left.
      {7,
       {u"#Если Клиент Тогда", u"#ИначеЕсли Клиент ИЛИ Сервер Тогда", u"#ИначеЕсли Сервер Тогда"},
       "21 2 0 [Условие которое никогда не выполняется]"},
  };
  for (const TraceCase& c : cases) {
    EXPECT_EQ(trace(c.selection, c.lines), c.expected) << utf16ToUtf8(c.lines.front());
  }
}

TEST(PreprocessorEvaluatorTest, MalformedLinesOpenNoLevel) {
  const platform::Text lines[] = {
      u"#Если Клиент",
      u"#Если Клиент Сервер Тогда",
      u"#Если Тогда",
      u"#Если  \n",
      u"#Если",
      u"#",
      u"#   \n",
      u"Если Клиент Тогда",
      u"#Иначе Клиент",
      u"#КонецЕсли Клиент",
      u"#Если Клиент ИЛИ Тогда",
      u"#Если (Клиент Тогда",
      u"#Если Клиент) Тогда",
      u"#Если Клиент Тогда Тогда",
      u"#Если Клиент ТогдаЖе",
      u"#Если Клиент1 Тогда",
      u"#Если Клиент//Тогда",
      u"#Если//Клиент Тогда",
      u"#Область Обработчики",
      u"#Пока Клиент Тогда",
  };
  for (const platform::Text& line : lines) {
    EXPECT_EQ(trace(7, {line, u"#КонецЕсли"}),
              "31 [Ошибка при разборе строки с директивой] 31 [Не предусмотренное появление "
              "директивые #КонецЕсли]")
        << utf16ToUtf8(line);
  }
}

TEST(PreprocessorEvaluatorTest, MisplacedBranchesLeaveTheStateAlone) {
  const TraceCase cases[] = {
      {7, {u"#Иначе"}, "31 [Не предусмотренное появление директивые #Иначе]"},
      {7, {u"#ИначеЕсли Клиент Тогда"}, "31 [Не предусмотренное появление директивые #ИначеЕсли]"},
      {7, {u"#КонецЕсли"}, "31 [Не предусмотренное появление директивые #КонецЕсли]"},
      {7,
       {u"#Если Сервер Тогда", u"#Иначе", u"#Иначе", u"#КонецЕсли"},
       "6 25 25 [Не предусмотренное появление директивые #Иначе] 31"},
      {7,
       {u"#Если Сервер Тогда", u"#Иначе", u"#ИначеЕсли Клиент Тогда", u"#КонецЕсли"},
       "6 25 25 [Не предусмотренное появление директивые #ИначеЕсли] 31"},
  };
  for (const TraceCase& c : cases) {
    EXPECT_EQ(trace(c.selection, c.lines), c.expected) << utf16ToUtf8(c.lines.back());
  }
}

TEST(PreprocessorEvaluatorTest, ConditionsHoldAtMost99Tokens) {
  // "Клиент И Клиент И ... И [НЕ] Клиент": 2n-1 tokens, one more with the negation.
  auto condition = [](int operands, bool negateLast) {
    platform::Text line = u"#Если Клиент";
    for (int i = 1; i < operands; ++i) {
      line += i + 1 == operands && negateLast ? u" И НЕ Клиент" : u" И Клиент";
    }
    return line + u" Тогда";
  };
  EXPECT_EQ(trace(7, {condition(50, false)}), "21");
  EXPECT_EQ(trace(7, {condition(50, true)}), "31 [Ошибка при разборе строки с директивой]");
}

TEST(PreprocessorEvaluatorTest, FinishWantsEveryBlockClosed) {
  PreprocessorEvaluator evaluator;
  evaluator.reset(7);
  EXPECT_TRUE(evaluator.finish());
  evaluator.processLine(u"#Если Клиент Тогда");
  evaluator.processLine(u"#Если Сервер Тогда");
  EXPECT_FALSE(evaluator.finish());
  EXPECT_EQ(evaluator.errorText().text(), u"В конце файла не обнаружено завершающей директивы");
  evaluator.reset(7);
  EXPECT_TRUE(evaluator.finish()) << "reset forgets the open blocks";
  EXPECT_EQ(evaluator.currentEffectiveSet().mask(), 31);
}

}  // namespace
}  // namespace brenn
