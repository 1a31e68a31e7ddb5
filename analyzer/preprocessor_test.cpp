// Tests of the context sets, the directive evaluator and the preprocessor pass.
#include "analyzer/preprocessor.h"

#include <gtest/gtest.h>

#include <vector>

#include "analyzer/pass_fixture.h"
#include "platform/text.h"

namespace brenn {
namespace {

using platform::utf16ToUtf8;

TEST(ContextSetTest, BaseMasksOfTheEightSelections) {
  // The index is the selection. Bit 0 alone gives 21 (contexts 0, 2 and 4), bit 1 gives 6
  // (contexts 1 and 2) and bit 2 gives 24 (contexts 3 and 4). The other entries are unions of
  // these, so selection 3 gives 21 | 6 = 23, with context 2 shared.
  const int32_t expected[8] = {0, 21, 6, 23, 24, 29, 30, 31};
  for (int32_t selection = 0; selection < 8; ++selection) {
    EXPECT_EQ(ContextSet::ofSelection(selection).mask(), expected[selection])
        << "selection " << selection;
  }
  // 0x7FF8 has its low three bits clear, so the value still selects the same three base contexts
  // as 7.
  EXPECT_EQ(ContextSet::ofSelection(7 | 0x7FF8).mask(), 31) << "higher bits are ignored";
}

TEST(ContextSetTest, SetOperations) {
  // 21 is contexts 0, 2 and 4, and 6 is contexts 1 and 2, so they share only context 2, which is
  // mask 4. The complement stays within the five contexts: 31 - 21 = 10.
  ContextSet a = ContextSet::ofMask(21), b = ContextSet::ofMask(6);
  EXPECT_EQ(a.intersection(b).mask(), 4);
  EXPECT_EQ(a.unionWith(b).mask(), 23);
  EXPECT_EQ(a.complement().mask(), 10);
  EXPECT_TRUE(ContextSet::ofMask(0).empty());
  EXPECT_FALSE(a.empty());
}

// Feeds the lines to a fresh evaluator and writes, per line, the effective mask after it,
// followed by the message in brackets when the line was refused.
std::string trace(int32_t selection, const std::vector<platform::Text>& lines) {
  PreprocessorEvaluator evaluator(LanguageTables::shared());
  // The base set must be in place before the first line, because every branch is limited by the
  // level around it.
  evaluator.reset(selection);
  std::string out;
  for (const platform::Text& line : lines) {
    bool accepted = evaluator.processLine(line);
    if (!out.empty())
      out += ' ';
    // The mask is written for refused lines too, which is how the tests tell a line that left the
    // state alone from one that was reported but still entered its branch.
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
  // In the third case Server gives 6, Client then gets 21 without 6 = 17, and "#Иначе" gets what
  // neither took, 31 without 23 = 8. In the nested case the inner Server branch is 21 & 6 = 4, and
  // closing it brings back 21. A branch with mask 0 is reported but still opens its level: under
  // selection 2 the "#КонецЕсли" after it is accepted and returns to 6.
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
  // A directive with a word too many, such as "#Иначе Клиент", gets the parse message although no
  // block is open, so the form of a line is judged before its place. In "#Если Клиент//Тогда" the
  // comment swallows the closing word.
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
    // The added "#КонецЕсли" is the probe: it is refused as misplaced only if the malformed line
    // before it opened no block.
    EXPECT_EQ(trace(7, {line, u"#КонецЕсли"}),
              "31 [Ошибка при разборе строки с директивой] 31 [Не предусмотренное появление "
              "директивые #КонецЕсли]")
        << utf16ToUtf8(line);
  }
}

TEST(PreprocessorEvaluatorTest, MisplacedBranchesLeaveTheStateAlone) {
  // After "#Если Сервер Тогда" the "#Иначе" branch has 31 without 6 = 25. A second "#Иначе" or a
  // late "#ИначеЕсли" is refused and 25 stays, and the block can still be closed, back to 31.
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
    // The first operand is written here, so the loop starts at 1 and adds the other operands with
    // their operators.
    platform::Text line = u"#Если Клиент";
    for (int i = 1; i < operands; ++i) {
      line += i + 1 == operands && negateLast ? u" И НЕ Клиент" : u" И Клиент";
    }
    return line + u" Тогда";
  };
  // 50 operands and 49 operators make exactly 99 tokens. The negation makes 100, and the line is
  // then refused as malformed, opening no block, so the mask stays 31.
  EXPECT_EQ(trace(7, {condition(50, false)}), "21");
  EXPECT_EQ(trace(7, {condition(50, true)}), "31 [Ошибка при разборе строки с директивой]");
}

// A condition met again gives what it gave first, a malformed one too; past the conditions the
// evaluator keeps, later ones are evaluated afresh.
TEST(PreprocessorEvaluatorTest, RepeatedConditionsKeepTheirOutcome) {
  // What is kept must be the condition's own set, not the branch's. Client is first met in the
  // "#ИначеЕсли", where the branch gets only 17 because Server is taken, yet the last line must
  // give the full 21.
  EXPECT_EQ(trace(7, {u"#Если Сервер Тогда", u"#КонецЕсли", u"#Если Сервер Тогда",
                      u"#ИначеЕсли Клиент Тогда", u"#КонецЕсли", u"#Если Сервер ИЛИ Тогда",
                      u"#Если Сервер ИЛИ Тогда", u"#Если Клиент Тогда"}),
            "6 31 6 17 31 31 [Ошибка при разборе строки с директивой] 31 [Ошибка при разборе "
            "строки с директивой] 21");
  std::vector<platform::Text> lines;
  std::string expected;
  // Twenty spellings come in two rounds. That is more than the 16 conditions the evaluator keeps,
  // so the second round meets both kept spellings and ones that found no room.
  for (int i = 0; i < 40; ++i) {
    // The same condition written with a different number of spaces each time, then again.
    lines.push_back(u"#Если Клиент" + platform::Text(i % 20 + 1, u' ') + u"ИЛИ Сервер Тогда");
    // Closing each block returns to the base set, so every pair of lines yields the same "23 31"
    // wherever its condition came from.
    lines.push_back(u"#КонецЕсли");
    expected += i == 0 ? "23 31" : " 23 31";
  }
  EXPECT_EQ(trace(7, lines), expected);
}

TEST(PreprocessorEvaluatorTest, FinishWantsEveryBlockClosed) {
  PreprocessorEvaluator evaluator(LanguageTables::shared());
  evaluator.reset(7);
  EXPECT_TRUE(evaluator.finish());
  // The two blocks stay open on purpose, the second nested in the first.
  evaluator.processLine(u"#Если Клиент Тогда");
  evaluator.processLine(u"#Если Сервер Тогда");
  EXPECT_FALSE(evaluator.finish());
  EXPECT_EQ(evaluator.errorText().text(), u"В конце файла не обнаружено завершающей директивы");
  evaluator.reset(7);
  EXPECT_TRUE(evaluator.finish()) << "reset forgets the open blocks";
  // The mask is the base 31 again, not the 4 of the nested branch that was open before the reset.
  EXPECT_EQ(evaluator.currentEffectiveSet().mask(), 31);
}

// Runs the pass; per line of the module, the masks of its lexems, then the warnings.
std::string maskedLines(const std::string& source, int32_t contexts, bool is82 = false) {
  LexedModule module(source, is82);
  if (!module.ok())
    return "lexer failed";
  // The pass stores the masks in the lexer and the warnings in the model, so it has to run before
  // either is read below.
  runPreprocessorPass(module.lexer, module.tables, contexts, *module.model);
  std::string out;
  int32_t line = 0;
  for (int32_t i = 0; i < module.lexer.count(); ++i) {
    const Lexem& lexem = *module.lexer.lexemAt(i);
    // Directive lines get no mask from the pass, so their line numbers are absent from the output.
    if (lexem.kind == LexemKind::PreprocessorLine)
      continue;
    // A lexem on the same line follows after a space, while a new line starts with its number and
    // a colon. The initial 0 marks that nothing is written yet, which keeps a line break off the
    // front.
    out += lexem.line == line ? " " : (line == 0 ? "" : "\n") + std::to_string(lexem.line) + ":";
    line = lexem.line;
    out += std::to_string(module.lexer.contextMaskOf(i));
  }
  return out + "\n" + dumpWarnings(*module.model);
}

// The call is split around "#Область", a directive the evaluator refuses, to show that a refused
// line in the middle of a statement leaves the branch as it was. The trailing note is a lexem too,
// the fifth on its line.
const char kBranchingModule[] =
    "А = 1;\n"
    "#Если Сервер Тогда\n"
    "Б = 2;\n"
    "#ИначеЕсли Клиент Тогда\n"
    "В = 3;\n"
    "#Иначе\n"
    "  Г(\n"
    "#Область Внутри\n"
    "  );\n"
    "#КонецЕсли\n"
    "#Если Клиент ИЛИ ВнешнееСоединение Тогда\n"
    "&НаКлиенте\n"
    "Д();\n"
    "#КонецЕсли\n"
    "Е = \"x\"; // примечание\n";

TEST(PreprocessorPassTest, MasksForTheSelections) {
  // Under selection 2 the base is 6 and the Server branch takes all of it, so the next two
  // branches are empty and each warns. Client or External, 29, is then cut to 29 & 6 = 4. Lexems
  // of empty branches still get their mask, 0, and warnings come in the order of the directives.
  const std::pair<int32_t, std::string> cases[] = {
      {7,
       "1:31 31 31 31\n3:6 6 6 6\n5:17 17 17 17\n7:8 8\n9:8 8\n12:29\n13:29 29 29 29\n"
       "15:31 31 31 31 31\n"
       "Ошибка при разборе строки с директивой\n"},
      {2,
       "1:6 6 6 6\n3:6 6 6 6\n5:0 0 0 0\n7:0 0\n9:0 0\n12:4\n13:4 4 4 4\n15:6 6 6 6 6\n"
       "Условие которое никогда не выполняется\n"
       "Условие которое никогда не выполняется\n"
       "Ошибка при разборе строки с директивой\n"},
      {0,
       "1:0 0 0 0\n3:0 0 0 0\n5:0 0 0 0\n7:0 0\n9:0 0\n12:0\n13:0 0 0 0\n15:0 0 0 0 0\n"
       "Условие которое никогда не выполняется\n"
       "Условие которое никогда не выполняется\n"
       "Условие которое никогда не выполняется\n"
       "Ошибка при разборе строки с директивой\n"
       "Условие которое никогда не выполняется\n"},
  };
  for (const auto& [contexts, expected] : cases) {
    EXPECT_EQ(maskedLines(kBranchingModule, contexts), expected) << "selection " << contexts;
  }
}

TEST(PreprocessorPassTest, UnclosedBlocksWarnOnce) {
  // The third "#КонецЕсли" has no block left and warns without disturbing what follows: the last
  // two blocks nest to 21 & 6 = 4 again. Both are open at the end, yet they share one warning.
  EXPECT_EQ(maskedLines("#Если Клиент Тогда\n#Если Сервер Тогда\nА();\n#КонецЕсли\n"
                        "#КонецЕсли\n#КонецЕсли\n#Если Клиент Тогда\n#Если Сервер Тогда\nБ();\n",
                        7),
            "3:4 4 4 4\n9:4 4 4 4\n"
            "Не предусмотренное появление директивые #КонецЕсли\n"
            "В конце файла не обнаружено завершающей директивы\n");
}

TEST(PreprocessorPassTest, DoesNothingIn82Mode) {
  // Selection 7 would give nonzero masks and a warning for "#Область". Here the masks stay 0 and
  // the list of warnings is empty.
  EXPECT_EQ(maskedLines(kBranchingModule, 7, true),
            "1:0 0 0 0\n3:0 0 0 0\n5:0 0 0 0\n7:0 0\n9:0 0\n12:0\n13:0 0 0 0\n"
            "15:0 0 0 0 0\n");
}

}  // namespace
}  // namespace brenn
