// Tests of the start and end blocks around the module's definitions.
#include "analyzer/blocks.h"

#include <gtest/gtest.h>

#include "analyzer/definitions.h"
#include "analyzer/pass_fixture.h"

namespace brenn {
namespace {

// "none", or the lexem and line span and the text the digest covers; a digest that does
// not belong to that text, or a half-cleared absent block, shows in the dump.
std::string dumpBlock(const Lexer& lexer, const BlockInfo& block) {
  if (!block.exists) {
    bool cleared = block.firstLexem == 0 && block.lastLexem == 0 && block.firstLine == 0 &&
                   block.lastLine == 0 && block.digest.empty();
    return cleared ? "none" : "absent but not cleared";
  }
  int32_t begin = lexer.lexemAt(block.firstLexem)->begin;
  TextView text = lexer.moduleText().substr(begin, lexer.lexemAt(block.lastLexem)->end - begin);
  std::string out = std::to_string(block.firstLexem) + "-" + std::to_string(block.lastLexem) +
                    " lines " + std::to_string(block.firstLine) + "-" +
                    std::to_string(block.lastLine) + " [" + utf8(text) + "]";
  return block.digest == digest(text) ? out : out + " wrong digest";
}

std::string blocks(const std::string& source) {
  LexedModule module(source, true);
  if (!module.ok())
    return "lexer failed";
  EXPECT_TRUE(findDefinitions(module.lexer, module.tables, *module.model))
      << utf8(module.model->errorText.text());
  findBlocks(module.lexer, *module.model);
  return "start " + dumpBlock(module.lexer, module.model->startBlock) + "\nend " +
         dumpBlock(module.lexer, module.model->endBlock);
}

struct Case {
  std::string source;
  std::string expected;
};

TEST(BlocksTest, Spans) {
  const Case cases[] = {
      {"// заголовок\nПерем А; // счетчик\nПерем Б;\n"
       "Процедура П1() КонецПроцедуры\nПроцедура П2() КонецПроцедуры\n"
       "А = 1;\nБ = 2;\nП1();\n",
       "start 1-7 lines 2-3 [Перем А; // счетчик\nПерем Б;]\n"
       "end 18-29 lines 6-8 [А = 1;\nБ = 2;\nП1();]"},
      {"// только код\nА = 1;\n#Если Клиент Тогда\nБ();\n#КонецЕсли\n",
       "start none\nend 1-9 lines 2-4 [А = 1;\n#Если Клиент Тогда\nБ();]"},
      {"// комментарий\nПроцедура А() КонецПроцедуры\n// комментарий\n", "start none\nend none"},
      {"&НаКлиенте\nПроцедура А() КонецПроцедуры\n&НаСервере\nПроцедура Б() КонецПроцедуры",
       "start none\nend none"},
      // Code between two definitions belongs to neither block.
      {"Процедура А() КонецПроцедуры\nВ = 1;\nПроцедура Б() КонецПроцедуры",
       "start none\nend none"},
      // Directive lines before the first code start the block; the last of them counts.
      {"&НаСервере\n&НаКлиенте\nПерем А;\n&НаСервере\nПроцедура Б() КонецПроцедуры",
       "start 1-4 lines 2-3 [&НаКлиенте\nПерем А;]\nend none"},
      {"Процедура А() КонецПроцедуры\n&НаКлиенте\n", "start none\nend none"},
      {"", "start none\nend none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blocks(c.source), c.expected) << c.source;
  }
}

}  // namespace
}  // namespace brenn
