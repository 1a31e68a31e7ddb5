// Tests of the lexer: lexem kinds and spans, comment runs, directive lines, depths, links,
// the range helpers, the debug dump and every failure message.
#include "analyzer/lexer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analyzer/debug_log.h"
#include "analyzer/first_unit_lengths.h"
#include "analyzer/module_text.h"
#include "platform/test_files.h"

namespace brenn {
namespace {

// A loaded text and its lexems, both kept alive for the checks.
struct Lexed {
  explicit Lexed(const std::string& source) {
    EXPECT_TRUE(text.decode(source));
    ok = lexer.lex(text);
  }
  ModuleText text;
  Lexer lexer;
  bool ok = false;
};

std::string linksOf(const Lexer& lexer) {
  const std::vector<int32_t> depths = lexer.depths();
  std::string links;
  for (int32_t i = 0; i < lexer.count(); ++i) {
    links += std::to_string(depths[i]) + ">" + std::to_string(lexer.lexemAt(i)->nextAtDepth) + " ";
  }
  return links;
}

TEST(Lexer, SplitsIntoLexems) {
  struct Case {
    std::string source;
    std::string summary;
  };
  const Case cases[] = {
      {"", ""},
      {"  \r\n\t\r\n", ""},
      {"А = \"a\"\"b\";", "W[А] D[=] S[\"a\"\"b\"] D[;]"},
      {"Т = \"Выбрать\r\n|  *\r\n|Из Т\";\r\n",
       "W[Т] D[=] S[\"Выбрать\\r\\n|  *\\r\\n|Из Т\"] D[;]"},
      {"  // один\r\n//два\r\n // три\r\nА;\r\n",
       "C[  // один\\r\\n//два\\r\\n // три\\r\\n] W[А] D[;]"},
      {"// один\r\n\r\nА;", "C[// один\\r\\n] W[А] D[;]"},
      {"// один\r\n#Если Клиент Тогда\r\n", "P[#Если Клиент Тогда\\r\\n]"},
      {"  &НаКлиенте\r\nПроцедура П()", "A[&НаКлиенте\\r\\n] W[Процедура] W[П] D[(] D[)]"},
      {"А = 1; // хвост\r\nБ", "W[А] D[=] W[1] D[;] C[// хвост\\r\\n] W[Б]"},
      {"Х = 1.5 + '20240101';", "W[Х] D[=] W[1] D[.] W[5] D[+] D['] W[20240101] D['] D[;]"},
      {"~Метка: Перейти ~Метка;", "W[~Метка] D[:] W[Перейти] W[~Метка] D[;]"},
      {"Возврат\"текст\";", "W[Возврат] S[\"текст\"] D[;]"},
      {"А=Б?\"\",В", "W[А] D[=] W[Б] D[?] S[\"\"] D[,] W[В]"},
      {"// конец\r\n// файла", "C[// конец\\r\\n// файла]"},
      {"Ёж_1 ёж", "W[Ёж_1] W[ёж]"},
      // A comment line inside a multi-line string belongs to the string and is skipped whole.
      {"А = \"x\r\n// \"\r\n|y\";", "W[А] D[=] S[\"x\\r\\n// \"\\r\\n|y\"] D[;]"},
      // A directive line abandons an open string and drops a pending comment run.
      {"А = \"x\r\n#Иначе\r\nБ;", "W[А] D[=] P[#Иначе\\r\\n] W[Б] D[;]"},
  };
  for (const Case& c : cases) {
    Lexed lexed(c.source);
    EXPECT_TRUE(lexed.ok) << c.source << "\n"
                          << platform::utf16ToUtf8(lexed.lexer.errorText().text());
    EXPECT_EQ(lexed.lexer.summary(), c.summary) << c.source;
  }
}

TEST(Lexer, RecordsLinesOfFirstCharacters) {
  Lexed lexed("// a\r\n// b\r\nА = \"x\r\n|y\";\r\n\r\n#Область Р\r\nБ // c\r\n");
  ASSERT_TRUE(lexed.ok);
  std::string lines;
  for (int32_t i = 0; i < lexed.lexer.count(); ++i)
    lines += std::to_string(lexed.lexer.lineOf(i)) + " ";
  // Comment run, А, =, string, ;, region line, Б, trailing comment.
  EXPECT_EQ(lines, "1 3 3 3 4 6 7 7 ");
  EXPECT_EQ(lexed.lexer.lineOf(-1), 0);
  EXPECT_EQ(lexed.lexer.lineOf(lexed.lexer.count()), 0);
}

// Editors count columns in UTF-16 units: a character beyond the first plane takes two.
TEST(Lexer, CountsUnitColumnsFromTheLineStart) {
  Lexed lexed("А = \"\xF0\x9F\x98\x80\" + Б;\r\n\tВ(Г);\r\n");
  ASSERT_TRUE(lexed.ok);
  std::string columns;
  for (int32_t i = 0; i < lexed.lexer.count(); ++i)
    columns += std::to_string(lexed.lexer.unitColumnOf(i)) + " ";
  EXPECT_EQ(columns, "1 3 5 10 12 13 2 3 4 5 6 ");
  EXPECT_EQ(lexed.lexer.unitColumnOf(lexed.lexer.count()), 0);
}

// Only a line feed ends a line, wherever it stands among the units the scan reads at once.
TEST(Lexer, NumbersLinesByLineFeeds) {
  struct Case {
    std::string source;
    std::string lines;
  };
  const Case cases[] = {
      {"a\nb", "1 2 "},
      {"\xEF\xBB\xBFА = 1;\r\n\r\nКонец\r\n", "1 1 1 1 3 "},
      {"one\rtwo\r", "1 1 "},
      // What follows a zero byte is invisible.
      {std::string("x\ny\0z\nw", 7), "1 2 "},
      {"#\n#12\n#4567\n#9abc\n#ef\x0B\x08\x0E\x1A\x02\n#\n#\n", "1 2 3 4 5 6 7 "},
      {"#Ѐ\n#\u010A\n#\u0A0A\nx", "1 2 3 4 "},
      {"a // b\nc", "1 1 2 "},
      {"\"a\nb\"\nc", "1 3 "},
  };
  for (const Case& c : cases) {
    Lexed lexed(c.source);
    ASSERT_TRUE(lexed.ok) << c.source;
    std::string lines;
    for (int32_t i = 0; i < lexed.lexer.count(); ++i)
      lines += std::to_string(lexed.lexer.lineOf(i)) + " ";
    EXPECT_EQ(lines, c.lines) << c.source;
  }
}

TEST(Lexer, FailsWithMessage) {
  struct Case {
    std::string source;
    Text message;
  };
  const Case cases[] = {
      {"А = Б!В;", u"В строке 1 непредусмотренный символ как разделитель: '!' (33)"},
      {"\r\nА = Б & В;", u"В строке 2 непредусмотренный символ как разделитель: '&' (38)"},
      {"А = Б\xC2\xA0;", u"В строке 1 непредусмотренный символ как разделитель: '\u00A0' (160)"},
      // A Windows-1251 file decodes to replacement characters.
      {"\xCF\xF0\xE8 = 1;",
       u"В строке 1 непредусмотренный символ как разделитель: '\uFFFD' (65533)"},
      {"А = \"незакрытая\r\n", u"Незавершенная строка в конце файла"},
      {")", u"В строке 1 непредвиденное появление символа: ')'"},
      {"А(1,\r\n2]]", u"В строке 2 непредвиденное появление символа: ']'"},
      {"Ф(1, (2)", u"В конце файла не найдена закрывающая скобка"},
  };
  for (const Case& c : cases) {
    Lexed lexed(c.source);
    EXPECT_FALSE(lexed.ok) << c.source;
    EXPECT_EQ(lexed.lexer.errorText().text(), c.message) << c.source;
  }
}

TEST(Lexer, DepthsAndLinks) {
  struct Case {
    std::string source;
    std::string links;
  };
  const Case cases[] = {
      // F ( a , G ( b ) , [ c ] ) ;
      {"F(a, G(b), [c]);", "0>1 0>3 1>-1 0>8 1>5 1>7 2>-1 1>-1 0>12 1>11 2>-1 1>-1 0>13 0>-1 "},
      {"a; b", "0>1 0>2 0>-1 "},
      {",(,)", "0>1 0>2 0>3 0>-1 "},
      {"(]", "0>1 0>-1 "},
  };
  for (const Case& c : cases) {
    Lexed lexed(c.source);
    ASSERT_TRUE(lexed.ok) << c.source;
    EXPECT_EQ(linksOf(lexed.lexer), c.links) << c.source;
  }
}

// The links must equal those of the plain forward scan, on nesting far deeper than code has.
TEST(Lexer, LinksMatchForwardScanOnDeepNesting) {
  std::string source = "x = ";
  for (int i = 0; i < 1000; ++i)
    source += i % 3 ? "f(a, " : "[b, ";
  source += "z";
  for (int i = 1000; i-- > 0;)
    source += i % 3 ? "), c" : "]";
  source += "; y";
  Lexed lexed(source);
  ASSERT_TRUE(lexed.ok) << platform::utf16ToUtf8(lexed.lexer.errorText().text());
  const Lexer& lexer = lexed.lexer;
  const std::vector<int32_t> depths = lexer.depths();
  for (int32_t i = 0; i < lexer.count(); ++i) {
    int32_t expected = -1;
    for (int32_t j = i + 1; j < lexer.count(); ++j) {
      if (depths[j] < depths[i])
        break;
      if (depths[j] == depths[i]) {
        expected = j;
        break;
      }
    }
    ASSERT_EQ(lexer.lexemAt(i)->nextAtDepth, expected) << "lexem " << i;
  }
}

TEST(Lexer, RangeHelpers) {
  // 0 А, 1 =, 2 comment, 3 Б, 4 ., 5 В, 6 comment
  Lexed lexed("А = // к\r\nБ.В // х\r\n");
  ASSERT_TRUE(lexed.ok);
  const Lexer& lexer = lexed.lexer;
  ASSERT_EQ(lexer.count(), 7);
  EXPECT_EQ(lexer.nextSignificant(1, lexer.count()), 3);
  EXPECT_EQ(lexer.nextSignificant(-1, lexer.count()), 0);
  EXPECT_EQ(lexer.nextSignificant(1, 3), -1);
  EXPECT_EQ(lexer.nextSignificant(5, lexer.count()), -1);
  EXPECT_TRUE(lexer.isDotAt(4));
  EXPECT_FALSE(lexer.isDotAt(3));
  EXPECT_FALSE(lexer.isDotAt(7));
  EXPECT_FALSE(lexer.isDotAt(-1));
  EXPECT_EQ(lexer.textOfRange(0, 6), Text(u"А = // к\r\nБ.В"));
  EXPECT_EQ(lexer.textOfRange(1, 3), Text(u"= // к\r\nБ"));
  EXPECT_EQ(lexer.textOfRange(3, 100), Text(u"Б.В"));
  EXPECT_EQ(lexer.textOfRange(4, 4), Text(u"."));
  EXPECT_EQ(lexer.textOfRange(0, -1), Text(u"А = // к\r\nБ.В"));
  EXPECT_EQ(lexer.textOfRange(2, 2), std::nullopt);
  EXPECT_EQ(lexer.textOfRange(6, 6), std::nullopt);
  EXPECT_EQ(lexer.textOfRange(3, 1), std::nullopt);
  EXPECT_EQ(lexer.textOfRange(-1, 3), std::nullopt);
  EXPECT_EQ(lexer.textOfRange(7, 9), std::nullopt);
}

// The passes read a word's first-unit slot and a delimiter's character from the lexem instead
// of the text: the slot must be the one the lists file the word's names under, whatever the
// letter's case and script, and each must stay 0 where it does not apply.
TEST(Lexer, LexemsKeepTheirFirstUnitSlotAndDelimiter) {
  Lexed lexed("процедура Ёлка ёлка _x Xyz xyz 12 ~a \"строка\" :;+-*/?%()[]=.,'<> // к\n#Если\n");
  ASSERT_TRUE(lexed.ok);
  const Lexer& lexer = lexed.lexer;
  for (const Lexem& lexem : lexer.lexems()) {
    const TextView text = lexer.textOf(lexem);
    const size_t slot = lexem.kind == LexemKind::Word ? FirstUnitLengths::slotOf(text) : 0;
    EXPECT_EQ(lexem.firstSlot, slot) << platform::utf16ToUtf8(text);
    const char16_t delimiter = lexem.kind == LexemKind::Delimiter ? text[0] : 0;
    EXPECT_EQ(static_cast<char16_t>(lexem.delimiter), delimiter) << platform::utf16ToUtf8(text);
  }
  EXPECT_EQ(lexer.lexemAt(1)->firstSlot, lexer.lexemAt(2)->firstSlot);
  EXPECT_EQ(lexer.lexemAt(4)->firstSlot, lexer.lexemAt(5)->firstSlot);
}

// The definitions pass looks at these lexems alone: every word at depth 0 shaped like a word
// that opens or closes a definition (after a dot too, which the pass tells), and every directive
// line at depth 0; the words and lines inside brackets never open, close or precede one.
TEST(Lexer, ListsTheCandidatesOfTheDefinitionsPass) {
  struct Case {
    std::string source;
    std::string candidates;
  };
  const Case cases[] = {
      {"Процедура П() КонецПроцедуры", "[Процедура] [КонецПроцедуры]"},
      {"procedure p() endProcedure FUNCTION f() EndFunction",
       "[procedure] [endProcedure] [FUNCTION] [EndFunction]"},
      // The same first letter and length as "Процедура", so the pass must look it up.
      {"Параметры = Ф(Процедура, Функция);", "[Параметры]"},
      {"А.Функция; Б[КонецФункции]", "[Функция]"},
      {"&НаКлиенте\r\nФ(\r\n&НаСервере\r\n);\r\n&НаСервере\r\n",
       "[&НаКлиенте\r\n] [&НаСервере\r\n]"},
      {"#Если Сервер Тогда\r\nФункция Ф()", "[Функция]"},
  };
  for (const Case& c : cases) {
    Lexed lexed(c.source);
    ASSERT_TRUE(lexed.ok) << c.source;
    std::string candidates;
    for (const int32_t i : lexed.lexer.definitionCandidates()) {
      const Text text(lexed.lexer.textOf(*lexed.lexer.lexemAt(i)));
      candidates += (candidates.empty() ? "[" : " [") + platform::utf16ToUtf8(text) + "]";
    }
    EXPECT_EQ(candidates, c.candidates) << c.source;
  }
}

TEST(Lexer, DebugDump) {
  Lexed lexed("// с\r\n\r\n#Если Клиент\r\nФ(а);\r\n");
  ASSERT_TRUE(lexed.ok);
  const std::string path = platform::testPath("lexer_dump.log");
  DebugLog log;
  platform::ErrorText error;
  ASSERT_TRUE(log.open(platform::utf8ToUtf16(path), DebugLog::Mode::Truncate, error));
  lexed.lexer.dump(log);
  log.close();
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  const std::string expected = platform::utf16ToCp1251(
      u"\t    3     1 4 0     2 #Если Клиент\r\n\r\n"
      u"\t    4     2 2 0     3 Ф\r\n"
      u"\t    4     3 3 0     5 (\r\n"
      u"\t    4     4 2 1    -1 \tа\r\n"
      u"\t    4     5 3 0     6 )\r\n"
      u"\t    4     6 3 0    -1 ;\r\n");
  EXPECT_EQ(bytes.str(), expected);
}

}  // namespace
}  // namespace brenn
