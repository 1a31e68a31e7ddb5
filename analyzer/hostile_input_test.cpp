// Hostile module texts: deep and unbalanced brackets, huge lines, zero bytes and invalid UTF-8
// must give a result or the lexer's message, never a crash or a runaway.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "analyzer/module_analyzer.h"
#include "platform/test_files.h"

namespace brenn {
namespace {

// The same shapes at a tenth of the size where every byte costs more: under the address
// sanitizer and in the Windows builds, which run under an emulator.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOSTILE_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(HOSTILE_ADDRESS_SANITIZER) || defined(_WIN32)
// 5,242,880 bytes.
constexpr size_t kHugeModuleBytes = 5 << 20;
#else
// 52,428,800 bytes.
constexpr size_t kHugeModuleBytes = 50 << 20;
#endif

// What one parse gave, copied out as UTF-8 so that it outlives the analyzer and compares directly
// with the literals below.
struct Outcome {
  bool parsed = false;
  std::string error;
};

// Takes the analyzer from the caller, for tests that set it up beforehand or read its model
// afterwards; the model belongs to the analyzer, so it has to stay alive for that.
Outcome parse(ModuleAnalyzer& analyzer, const std::string& bytes) {
  Outcome outcome;
  outcome.parsed = analyzer.parseBytes(u"hostile", bytes, kAllContexts, true);
  outcome.error = platform::utf16ToUtf8(analyzer.getError());
  return outcome;
}

// A new analyzer for each text, so that no state passes from one case to the next.
Outcome parse(const std::string& bytes) {
  ModuleAnalyzer analyzer;
  return parse(analyzer, bytes);
}

std::string repeat(const std::string& piece, size_t times) {
  std::string out;
  // Reserved in one go, since the result reaches tens of megabytes in the huge module test.
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i)
    out += piece;
  return out;
}

// An analysis that recursed once per bracket could exhaust the stack at this depth, whether the
// bracket groups, calls or indexes. The last two rows cover the unbalanced ends: brackets never
// closed are found at the end of the file, while a closing one too many is reported at its line.
TEST(HostileModule, BracketsNestedAHundredThousandDeep) {
  constexpr size_t kDepth = 100000;
  const struct {
    std::string module;
    bool parsed;
    std::string error;
  } cases[] = {
      {"Х = " + std::string(kDepth, '(') + "1" + std::string(kDepth, ')') + ";", true, ""},
      {"Х = " + repeat("Ф(", kDepth) + "1" + std::string(kDepth, ')') + ";", true, ""},
      {"Х = " + repeat("М[", kDepth) + "1" + std::string(kDepth, ']') + ";", true, ""},
      {"Х = " + std::string(kDepth, '(') + "1;", false,
       "В конце файла не найдена закрывающая скобка"},
      {"Х = 1" + std::string(kDepth, ')') + ";", false,
       "В строке 1 непредвиденное появление символа: ')'"},
  };
  // Only the first 40 bytes of a module go into a failure message, as a whole one would print
  // hundreds of thousands of brackets.
  for (const auto& c : cases) {
    const Outcome outcome = parse(c.module);
    EXPECT_EQ(outcome.parsed, c.parsed) << c.module.substr(0, 40);
    EXPECT_EQ(outcome.error, c.error) << c.module.substr(0, 40);
  }
}

TEST(HostileModule, DebugLogOfDeepBracketsGrowsLinearly) {
  constexpr size_t kDepth = 100000;
  const std::string path = platform::testPath("debug.log");
  {
    // The log is complete once its analyzer is gone.
    ModuleAnalyzer analyzer;
    // Has to come before the parse, whose lexems the log records.
    ASSERT_TRUE(analyzer.enableDebugMode(platform::utf8ToUtf16(path)));
    const std::string module =
        "Х = " + std::string(kDepth, '(') + "1" + std::string(kDepth, ')') + ";";
    ASSERT_TRUE(parse(analyzer, module).parsed);
  }
  std::ifstream log(path, std::ios::binary);
  std::string line, deepest;
  size_t lines = 0, bytes = 0;
  while (std::getline(log, line)) {
    ++lines;
    bytes += line.size() + 1;
    // The log ends its lines with CR LF and getline removes only the LF, so the literal's line
    // still ends in "1\r"; the byte count above adds the removed LF back.
    if (line.find("\t1\r") != std::string::npos)
      deepest = line;
  }
  // Each dump line holds its numbers, at most 64 tabs of indentation and its lexem.
  EXPECT_GT(lines, 2 * kDepth);
  // One tab per level without a limit would add up to about 10,000,000,000 bytes for the two
  // slopes of brackets; with the limit of 64 the average line stays under 100 bytes.
  EXPECT_LT(bytes, lines * 100);
  // The literal is lexem 100002 counted from zero: the name is 0, the equals sign 1 and the
  // brackets take 2 to 100001. Its depth is still written in full as 100000, although the
  // indentation stops at 64 tabs.
  EXPECT_EQ(deepest, "\t    1 100002 2 100000    -1 " + std::string(64, '\t') + "1\r");
}

TEST(HostileModule, NestedCallsAreAllFoundWithTheirArguments) {
  constexpr size_t kDepth = 100000;
  ModuleAnalyzer analyzer;
  // The built-in vocabulary lists no common modules, so without this name the calls would not be
  // recognised.
  analyzer.addNameCommonModule(u"Модуль");
  const std::string module =
      "Х = " + repeat("Модуль.Ф(", kDepth) + "1" + std::string(kDepth, ')') + ";";
  ASSERT_TRUE(parse(analyzer, module).parsed);
  const ModuleModel& model = *analyzer.model();
  ASSERT_EQ(model.calls.size(), kDepth);
  // The innermost call's argument is the literal; the outermost one quotes all the others.
  const CallInfo& innermost = model.calls.back();
  ASSERT_EQ(innermost.parameters.size(), 1u);
  EXPECT_EQ(innermost.parameters[0].view(), u"1");
  // "Модуль.Ф(" has 9 units and its closing bracket makes 10, so the outermost argument holds
  // 99,999 calls of 10 units and the literal: 999,991 units. Separate copies of all the arguments
  // would come to about 50,000,000,000 units.
  const size_t callLength = TextView(u"Модуль.Ф(").size() + 1;
  EXPECT_EQ(model.calls.front().parameters[0].view().size(), (kDepth - 1) * callLength + 1);
}

TEST(HostileModule, ModulesOfBracketsOnly) {
  const struct {
    std::string module;
    bool parsed;
    std::string error;
  } cases[] = {
      {repeat("()", 200000), true, ""},
      {repeat("[(])", 100000), true, ""},
      {std::string(100000, '(') + std::string(100000, ']'), true, ""},
      {repeat("(\n", 100000) + repeat(")\n", 99999), false,
       "В конце файла не найдена закрывающая скобка"},
      {repeat("()", 1000) + ")", false, "В строке 1 непредвиденное появление символа: ')'"},
      {repeat("(\n", 1000) + repeat(")\n", 1001), false,
       "В строке 2001 непредвиденное появление символа: ')'"},
      {"]", false, "В строке 1 непредвиденное появление символа: ']'"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = parse(c.module);
    EXPECT_EQ(outcome.parsed, c.parsed) << c.module.substr(0, 40);
    EXPECT_EQ(outcome.error, c.error) << c.module.substr(0, 40);
  }
}

TEST(HostileModule, HugeModuleOnOneLine) {
  const std::string statement =
      "Сообщить(\"Справочник.Товары " + std::string(1000, 'x') + "\", Модуль.Ф(1)); ";
  // Sizes are in UTF-8 bytes, where a Cyrillic letter takes two, so a statement has 1076 bytes.
  // Adding one to the quotient carries the text past the limit: 48,726 statements for 50 MB, 4,873
  // for 5 MB.
  const size_t count = kHugeModuleBytes / statement.size() + 1;
  ModuleAnalyzer analyzer;
  analyzer.addNameCommonModule(u"Модуль");
  const Outcome outcome = parse(analyzer, repeat(statement, count));
  ASSERT_TRUE(outcome.parsed) << outcome.error;
  const ModuleModel& model = *analyzer.model();
  // "Сообщить" is neither a searched function nor a common module, so each statement gives one
  // call, the inner one, and one string.
  EXPECT_EQ(model.calls.size(), count);
  EXPECT_EQ(model.calls.back().line, 1);
  EXPECT_EQ(model.strings.size(), count);
  EXPECT_TRUE(model.endBlock.exists);
  EXPECT_EQ(model.moduleDigest.size(), 36u);
}

TEST(HostileModule, ZeroBytesHideTheRestOfTheText) {
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes; a plain literal would end at the first one before reaching
  // the analyzer. A digit must not directly follow \0 in these rows, as it would become part of
  // the octal escape.
  const struct {
    std::string module;
    bool parsed;
    std::string error;
    size_t functions;
  } cases[] = {
      {"Процедура А()\nКонецПроцедуры\0Процедура Б()\nКонецПроцедуры"s, true, "", 1},
      {"Процедура А()\nКонецПроцедуры\n\0)))!!!"s, true, "", 1},
      {"\0Процедура А()\nКонецПроцедуры"s, true, "", 0},
      {"\xEF\xBB\xBF\0"s, true, "", 0},
      {"Х = \"строка\0\";"s, false, "Незавершенная строка в конце файла", 0},
      {"Х = (1\0);"s, false, "В конце файла не найдена закрывающая скобка", 0},
      {std::string(1000, '\0'), true, "", 0},
  };
  for (const auto& c : cases) {
    ModuleAnalyzer analyzer;
    const Outcome outcome = parse(analyzer, c.module);
    EXPECT_EQ(outcome.parsed, c.parsed) << c.module;
    EXPECT_EQ(outcome.error, c.error) << c.module;
    // A rejected text is judged by its message alone; the function count in its row is not
    // compared.
    if (c.parsed) {
      EXPECT_EQ(analyzer.model()->functions.size(), c.functions) << c.module;
    }
  }
}

TEST(HostileModule, InvalidUtf8IsRejectedOutsideStringsAndKeptInside) {
  // Invalid bytes are decoded to the replacement character U+FFFD, 65533 in decimal, and the lexer
  // then refuses that character where it expects a delimiter.
  const std::string kReplacementError =
      "В строке 1 непредусмотренный символ как разделитель: '\xEF\xBF\xBD' (65533)";
  // Among the rows are a byte that never occurs in UTF-8, an overlong zero, a lone continuation
  // byte, an encoded surrogate, a code point above U+10FFFF and a sequence cut off by the end of
  // the text. In a string or a comment the replacement character is ordinary content, so those
  // rows parse.
  const struct {
    std::string module;
    bool parsed;
    std::string error;
  } cases[] = {
      {"Х = \xFF;", false, kReplacementError},
      {"Х = \xC0\x80;", false, kReplacementError},
      {"Х = \x80;", false, kReplacementError},
      {"Х = \xED\xA0\x80;", false, kReplacementError},
      {"Х = \xF4\x90\x80\x80;", false, kReplacementError},
      {"Х = 1; \xE2\x82", false, kReplacementError},
      {"Х = \"\xFF\xC0\x80\xED\xA0\x80\";", true, ""},
      {"Х = 1; // \xFF\xFE\xE2\x82", true, ""},
      {"\xFF\xFE\x58\x00 = 1;", false, kReplacementError},
  };
  for (const auto& c : cases) {
    const Outcome outcome = parse(c.module);
    EXPECT_EQ(outcome.parsed, c.parsed) << c.module;
    EXPECT_EQ(outcome.error, c.error) << c.module;
  }
}

TEST(HostileModule, EveryModeSurvivesTheSameHostileText) {
  // The 5000 nested calls are balanced; the bracket left open is the last character. It stands
  // outside the "#Если" block, so no choice of contexts can exclude it and every mode must end
  // with the same message.
  const std::string module = "#Если Клиент Тогда\n" + repeat("Ф(\"Документ.\", ", 5000) +
                             std::string(5000, ')') + ";\n#КонецЕсли\n&НаСервере\nПроцедура(";
  // Contexts 0 to 7 are all the combinations of three bits; with the two flags that makes 32 runs,
  // each on a new analyzer because 8.2 mode stays on once set.
  for (int32_t contexts = 0; contexts <= 7; ++contexts) {
    for (const bool is82 : {false, true}) {
      for (const bool findStringsAndCalls : {false, true}) {
        ModuleAnalyzer analyzer;
        if (is82)
          analyzer.set82();
        EXPECT_FALSE(analyzer.parseBytes(u"hostile", module, contexts, findStringsAndCalls));
        EXPECT_EQ(platform::utf16ToUtf8(analyzer.getError()),
                  "В конце файла не найдена закрывающая скобка")
            << contexts << is82 << findStringsAndCalls;
      }
    }
  }
}

TEST(HostileModule, BytesInMemoryGiveTheSameAnalysisAsTheFile) {
  const std::string module =
      "\xEF\xBB\xBFПроцедура А(Б = 1) Экспорт\r\n  В(\"Справочник.Х\");\r\n"
      "КонецПроцедуры\r\nА(2);";
  const std::string path = platform::testPath("same.txt");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is parsed. Binary mode keeps the CR LF pairs as written on every platform.
  std::ofstream(path, std::ios::binary) << module;
  ModuleAnalyzer fromFile, fromBytes;
  ASSERT_TRUE(fromFile.parseFile(platform::utf8ToUtf16(path), kAllContexts, true));
  ASSERT_TRUE(fromBytes.parseBytes(u"hostile", module, kAllContexts, true));
  // The name given to the bytes differs from the path of the file, so equal digests also show that
  // the name plays no part in them.
  EXPECT_EQ(fromBytes.moduleMD5(), fromFile.moduleMD5());
  EXPECT_EQ(fromBytes.model()->functions.size(), 1u);
  EXPECT_EQ(fromBytes.model()->calls.size(), fromFile.model()->calls.size());
  EXPECT_EQ(fromBytes.model()->strings.size(), fromFile.model()->strings.size());
}

}  // namespace
}  // namespace brenn
