// Tests of the ParseFile pipeline: failures and what survives them, the module digest, the
// debug log and the analyzer's own operations.
#include "analyzer/module_analyzer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "analyzer/lexer.h"
#include "platform/file.h"
#include "platform/test_files.h"

namespace brenn {
namespace {

// Drives ModuleAnalyzer through whole parses of small modules, from files or from bytes in memory,
// and checks what it leaves behind: the model, the facts, the digests, the error with its
// position, and the debug log. Several tests parse more than once with one analyzer, because what
// outlives a failed or a later parse is part of the contract. The helpers read a log back as raw
// bytes, build the log text a parse should write, and print positions as line:column.
std::string readFile(const Text& path) {
  // Binary mode keeps the CR LF pairs of the log as they were written.
  std::ifstream file(platform::utf16ToUtf8(path), std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Each call has its own analyzer, so a failed parse gives an empty digest and not that of an
// earlier module. With no shared batch set, the digest is ready when parseFile returns.
DigestText moduleDigestOf(const std::string& bytes) {
  ModuleAnalyzer analyzer;
  EXPECT_TRUE(analyzer.parseFile(platform::writeTestFile("digest.txt", bytes), kAllContexts, true))
      << bytes;
  return analyzer.moduleMD5();
}

TEST(ModuleAnalyzer, ModuleDigestCoversFirstToLastLexem) {
  const DigestText plain = moduleDigestOf("А = 1;\r\nБ = 2;");
  EXPECT_EQ(plain, digest(u"А = 1;\r\nБ = 2;"));
  // The byte-order mark, the blank line and indent in front and the blank lines behind lie outside
  // the lexems, so the digest is that of the bare text.
  EXPECT_EQ(moduleDigestOf("\xEF\xBB\xBF\r\n  А = 1;\r\nБ = 2;\r\n\r\n  \r\n"), plain);
  // Line breaks between lexems do count: LF in place of CR LF gives another digest.
  EXPECT_NE(moduleDigestOf("А = 1;\nБ = 2;"), plain);
  // A comment is a lexem that takes its line break with it, so here the final CR LF is hashed,
  // unlike the one after a semicolon.
  EXPECT_EQ(moduleDigestOf("А = 1;\r\nБ = 2; // к\r\n"), digest(u"А = 1;\r\nБ = 2; // к\r\n"));
  EXPECT_EQ(moduleDigestOf("// только\r\n// комментарий"), digest(u"// только\r\n// комментарий"));
  // With no lexems digestModule returns early and leaves the digest text empty, which is not the
  // MD5 of an empty text.
  EXPECT_EQ(moduleDigestOf(""), u"");
  EXPECT_EQ(moduleDigestOf(" \r\n\t\r\n"), u"");
}

// runPipeline drops the old model only once lexing has succeeded, so neither a read failure nor a
// lexer failure touches it.
TEST(ModuleAnalyzer, FailuresKeepThePreviousModel) {
  ModuleAnalyzer analyzer;
  EXPECT_EQ(analyzer.moduleMD5(), u"");
  EXPECT_EQ(analyzer.model(), nullptr);
  ASSERT_TRUE(
      analyzer.parseFile(platform::writeTestFile("first.txt", "А = 1;"), kAllContexts, true));
  const ModuleModel* first = analyzer.model();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(analyzer.getError(), u"");

  EXPECT_FALSE(analyzer.parseFile(u"/nonexistent/module.txt", kAllContexts, true));
  EXPECT_EQ(analyzer.getError(), platform::errorDescription(ENOENT));
  // Comparing pointers shows that the very same model object was kept, not an equal one built
  // again.
  EXPECT_EQ(analyzer.model(), first);

  EXPECT_FALSE(analyzer.parseFile(platform::writeTestFile("bad.txt", "А = 1;\r\nБ = $;"),
                                  kAllContexts, true));
  EXPECT_EQ(analyzer.getError(), u"В строке 2 непредусмотренный символ как разделитель: '$' (36)");
  EXPECT_EQ(analyzer.model(), first);
  EXPECT_EQ(analyzer.moduleMD5(), digest(u"А = 1;"));

  // A success leaves the last message in place.
  ASSERT_TRUE(
      analyzer.parseFile(platform::writeTestFile("second.txt", "Б = 2;"), kAllContexts, false));
  EXPECT_EQ(analyzer.moduleMD5(), digest(u"Б = 2;"));
  EXPECT_EQ(analyzer.getError(), u"В строке 2 непредусмотренный символ как разделитель: '$' (36)");
}

// The facts pass runs once asked for, its digests computed with the model's, and its facts go
// with the model they describe.
TEST(ModuleAnalyzer, FactsGoWithTheirModel) {
  const Text path = platform::writeTestFile("facts.txt", "Процедура П()\r\nКонецПроцедуры\r\n");
  ModuleAnalyzer analyzer;
  ASSERT_TRUE(analyzer.parseFile(path, kAllContexts, true));
  EXPECT_EQ(analyzer.facts(), nullptr);
  analyzer.setFindFacts(true);
  ASSERT_TRUE(analyzer.parseFile(path, kAllContexts, true));
  const ModuleFacts* facts = analyzer.facts();
  ASSERT_NE(facts, nullptr);
  // The body text is every lexem followed by one space, whatever the layout of the source was.
  EXPECT_EQ(facts->bodyMD5, digest(u"Процедура П ( ) КонецПроцедуры "));
  // The definition's own text also leaves out the name П, so it differs from the body digest even
  // when the module is a single procedure.
  EXPECT_EQ(facts->definitions.at(0).bodyMD5, digest(u"Процедура ( ) КонецПроцедуры "));
  // The model's digest, by contrast, covers the source as written, line break included, up to the
  // closing keyword.
  EXPECT_EQ(analyzer.model()->functions.at(0).md5, digest(u"Процедура П()\r\nКонецПроцедуры"));
  EXPECT_FALSE(analyzer.parseFile(u"/nonexistent/module.txt", kAllContexts, true));
  EXPECT_EQ(analyzer.facts(), facts);
}

// Analyzers that leave their digests to one batch get, once it has run, the digests each
// computes alone, though their module texts and layout-free texts are gone with their parses.
// The module digest is one of them: only an analyzer alone hashes it while it decodes.
TEST(ModuleAnalyzer, DigestsLeftToASharedBatch) {
  const std::string modules[] = {
      "// о П\r\nПроцедура П()\r\n\tА = 1;\r\nКонецПроцедуры\r\nП();",
      "Функция Ф(Знач Б) Экспорт\r\n\tВозврат Б; // б\r\nКонецФункции\r\n"};
  // The batch writes its results into the models, so each analyzer parses only once before the
  // run: a second parse would free the model that the digests are meant for.
  DigestBatch batch;
  ModuleAnalyzer shared[2], alone[2];
  for (size_t i = 0; i < 2; ++i) {
    for (ModuleAnalyzer* analyzer : {&shared[i], &alone[i]}) {
      analyzer->setFindFacts(true);
      analyzer->setDigestBatch(analyzer == &shared[i] ? &batch : nullptr);
      ASSERT_TRUE(analyzer->parseBytes(u"shared", modules[i], kAllContexts, true));
    }
    // Still empty, because the parse only queued the stretches.
    EXPECT_EQ(shared[i].model()->functions.at(0).md5, u"");
    EXPECT_EQ(shared[i].moduleMD5(), u"");
  }
  batch.run();
  for (size_t i = 0; i < 2; ++i) {
    const ModuleFacts& facts = *shared[i].facts();
    const ModuleFacts& expected = *alone[i].facts();
    EXPECT_EQ(shared[i].moduleMD5(), alone[i].moduleMD5());
    EXPECT_EQ(shared[i].model()->functions.at(0).md5, alone[i].model()->functions.at(0).md5);
    EXPECT_EQ(facts.bodyMD5, expected.bodyMD5);
    EXPECT_EQ(facts.definitions.at(0).bodyMD5, expected.definitions.at(0).bodyMD5);
    EXPECT_EQ(facts.definitions.at(0).split.code, expected.definitions.at(0).split.code);
    EXPECT_EQ(facts.definitions.at(0).split.comments, expected.definitions.at(0).split.comments);
    EXPECT_EQ(facts.headerCommentMD5, expected.headerCommentMD5);
    EXPECT_EQ(facts.betweenSplit.code, expected.betweenSplit.code);
    // Guards against the comparisons above passing with both sides empty.
    EXPECT_NE(facts.bodyMD5, u"");
  }
}

// The module has a string naming an object, a call through a registered common module and a call
// of its own procedure, so empty lists can only come from the switch, which ends runPasses before
// that pass.
TEST(ModuleAnalyzer, WithoutStringsAndCallsFindsNeither) {
  ModuleAnalyzer analyzer;
  analyzer.addNameCommonModule(u"ОбщийМодуль");
  const Text path = platform::writeTestFile(
      "calls.txt",
      "Процедура П()\r\n  ОбщийМодуль.Сделать(Тип(\"Справочник.Товары\"));\r\n"
      "КонецПроцедуры\r\nП();\r\n");
  ASSERT_TRUE(analyzer.parseFile(path, kAllContexts, false));
  EXPECT_TRUE(analyzer.model()->strings.empty());
  EXPECT_TRUE(analyzer.model()->calls.empty());
}

// The log of one parse up to the blocks pass. 8.2 mode skips the preprocessor pass and its line
// with it.
Text expectedLog(const Text& path, bool withDirectives) {
  // "Файл открыт" is logged without a line break, so the first row of the lexer's dump continues
  // its line. Both rows start with 3, the line of А and the semicolon.
  Text log = u"-----------------------------------------------------\n" + path +
             u"\nФайл открыт\t    3     1 2 0     2 А\n\t    3     2 3 0    -1 ;\nВычислен хэш\n";
  if (withDirectives)
    log += u"Разобраны директивы\n";
  return log + u"Найдены функции\nНайдены начальный и конечный блоки\n";
}

// Expects text with bare LF only; a CR LF already in it would come out with two CRs.
Text withCrLf(TextView text) {
  Text out;
  for (char16_t c : text) {
    if (c == u'\n')
      out += u'\r';
    out += c;
  }
  return out;
}

TEST(ModuleAnalyzer, DebugLog) {
  const Text logPath = platform::utf8ToUtf16(platform::testPath("analyzer.log"));
  const Text module = platform::writeTestFile("logged.txt", "// с\r\n\r\nА;");
  {
    // The inner scope ends the analyzer, and with it the open log, before the file is read back.
    ModuleAnalyzer analyzer;
    EXPECT_FALSE(analyzer.enableDebugMode(u"/nonexistent/folder/x.log"));
    EXPECT_EQ(analyzer.getError(), platform::errorDescription(ENOENT));
    ASSERT_TRUE(analyzer.enableDebugMode(logPath));
    ASSERT_TRUE(analyzer.parseFile(module, kAllContexts, true));
    // The header with the name is logged before loading, so a file that cannot be read leaves just
    // that in the log.
    ASSERT_FALSE(analyzer.parseFile(u"/nonexistent/x.txt", kAllContexts, true));
    analyzer.set82();
    ASSERT_TRUE(analyzer.parseFile(module, kAllContexts, false));
  }
  // The three parses follow one another in one log: all passes, the failed read, then 8.2 mode
  // without strings and calls.
  const Text log = expectedLog(module, true) + u"Найдены строки\nНайдены вызовы\n" +
                   u"-----------------------------------------------------\n/nonexistent/x.txt\n" +
                   expectedLog(module, false);
  EXPECT_EQ(readFile(logPath), platform::utf16ToCp1251(withCrLf(log)));
}

TEST(ModuleAnalyzer, StringDigestAndNameLists) {
  ModuleAnalyzer analyzer;
  // The reference is to a member that the next stringMD5 call overwrites, so it is checked before
  // that call. The value is not the RFC 1321 digest of the three bytes "abc", as the text is
  // hashed in its UTF-16 form.
  const DigestText& first = analyzer.stringMD5(u"abc");
  EXPECT_EQ(first, u"ce1473cf-80c6-b3fd-a8e3-dfc006adc315");
  EXPECT_EQ(analyzer.stringMD5(u""), u"d41d8cd9-8f00-b204-e980-0998ecf8427e");
  analyzer.addNameSearchFunction(u"МояФункция");
  analyzer.addNameCommonModule(u"Общий");
  // Lookups ignore case in Cyrillic as well.
  EXPECT_TRUE(analyzer.vocabulary().contains(WordList::SearchFunctions, u"мояфункция"));
  EXPECT_TRUE(analyzer.vocabulary().contains(WordList::CommonModules, u"ОБЩИЙ"));
  // Without a model there is nothing to add, and the call returns quietly.
  analyzer.addFunctionsToGlobal();
  EXPECT_EQ(analyzer.vocabulary().globalFunctions().size(), 0u);
}

TEST(ModuleAnalyzer, GlobalFunctionsComeFromExportedDefinitionsOnly) {
  ModuleAnalyzer analyzer;
  ASSERT_TRUE(
      analyzer.parseFile(platform::writeTestFile("globals.txt",
                                                 "Функция Открытая() Экспорт\r\nКонецФункции\r\n"
                                                 "Процедура Скрытая()\r\nКонецПроцедуры\r\n"
                                                 "Procedure Shown() Export\r\nEndProcedure\r\n"),
                         kAllContexts, true));
  analyzer.addFunctionsToGlobal();
  // The second call shows that names are appended in the order of definition without a check for
  // duplicates, hence the doubled list below.
  analyzer.addFunctionsToGlobal();
  std::string names;
  const NameList& functions = analyzer.vocabulary().globalFunctions();
  for (size_t i = 0; i < functions.size(); ++i)
    names += platform::utf16ToUtf8(functions.nameAt(i)) + " ";
  EXPECT_EQ(names, "Открытая Shown Открытая Shown ");
  // Names stay for later modules, whatever those define.
  ASSERT_TRUE(
      analyzer.parseFile(platform::writeTestFile("later.txt", "А = 1;"), kAllContexts, true));
  // The new parse replaced the model but not the vocabulary, which belongs to the analyzer.
  EXPECT_TRUE(analyzer.vocabulary().contains(WordList::GlobalFunctions, u"ОТКРЫТАЯ"));
}

std::string dump(const platform::TextPosition& position) {
  return std::to_string(position.line) + ":" + std::to_string(position.column);
}

// Each failing pass names the place of the lexem its message is about, "0:0" where it has none
// ("" is a module that parses); warnings are in the order the passes found them.
TEST(ModuleAnalyzer, ErrorAndWarningPositions) {
  struct Case {
    std::string module;
    std::string error;
    std::string warnings;
  };
  // Lines and columns count from 1, and a tab is one column. In the emoji case the '!' is the 11th
  // character, though the 12th UTF-16 unit. An unclosed parenthesis has no lexem to point at, a
  // procedure without its end is reported at its name, and the mismatched bracket at the start of
  // the call, Тип. In the region case 1:1 and 4:1 come first because the preprocessor pass runs
  // before the blocks pass that finds 3:3 and 3:15.
  const Case cases[] = {
      {"А = 1;\n  Б = !;", "2:7", ""},
      // A byte-order mark is not a character of the line; a surrogate pair is one.
      {"\xEF\xBB\xBF"
       "А = !;",
       "1:5", ""},
      {"А = \"\xF0\x9F\x98\x80\" + !;", "1:11", ""},
      {"А = 1;\r\nБ = \"abc", "2:5", ""},
      {"А = 1);", "1:6", ""},
      {"А = (1;", "0:0", ""},
      {"Процедура П()\n\tКонецФункции", "2:2", ""},
      {"КонецПроцедуры;", "1:1", ""},
      {"Процедура  П()\n", "1:12", ""},
      {"Процедура П(А, , Б)\nКонецПроцедуры", "1:16", ""},
      {"А = 1;\n  Тип(1];", "2:3", ""},
      {"#Область А\nА = 1;\n  КонецЦикла; КонецЦикла;\n#КонецОбласти", "", "1:1 4:1 3:3 3:15"},
      {"&НаКлиенте\nПроцедура П()\nКонецПроцедуры", "", "1:1"},
  };
  for (const Case& c : cases) {
    // A new analyzer per case keeps the model and warnings of one case out of the next.
    ModuleAnalyzer analyzer;
    const bool parsed = analyzer.parseBytes(u"m", c.module, kAllContexts, true);
    EXPECT_EQ(parsed, c.error.empty()) << c.module;
    // The position is read only after a failure, since a successful parse does not reset it.
    EXPECT_EQ(parsed ? "" : dump(analyzer.errorPosition()), c.error) << c.module;
    std::string warnings;
    const ModuleModel* model = analyzer.model();
    // The model is null when lexing failed, but a failure in a later pass leaves one behind.
    for (size_t i = 0; model && i < model->warningPositions.size(); ++i)
      warnings += (i ? " " : "") + dump(model->warningPositions[i]);
    EXPECT_EQ(warnings, c.warnings) << c.module;
    // Warnings and their positions are parallel lists, so each pass has to add to both.
    EXPECT_EQ(model ? model->warningPositions.size() : 0, model ? model->warnings.size() : 0);
  }
}

}  // namespace
}  // namespace brenn
