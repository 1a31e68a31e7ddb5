// The code and comment texts a version diff compares, and which lines count as region lines.
#include "analyzer/code_and_comments.h"

#include <gtest/gtest.h>

#include "analyzer/pass_fixture.h"

namespace brenn {
namespace {

TEST(CodeAndComments, CodeWithoutCommentsAndCommentsWithoutBlanks) {
  struct Case {
    const char* source;
    const char* code;
    const char* comments;
  };
  const Case cases[] = {
      // A run of comment lines, each re-indented or not, and a trailing comment.
      {"// один  \r\n    //   два\r\nА = 1; // итог\t\r\n", "А = 1 ; ",
       "// один\n//   два\n// итог\n"},
      // The blanks before a continuation's "|" are layout; those inside the string are not.
      {"А = \"раз \r\n\t\t|два  три\r\n  |\";", "А = \"раз \n|два  три\n|\" ; ", ""},
      // A comment line inside a string belongs to the string.
      {"А = \"x\r\n// \"\r\n|y\";", "А = \"x\n// \"\n|y\" ; ", ""},
      // Region lines go with the comments, other preprocessor lines and directives with the code.
      {"#Область Р \r\n#Если Сервер Тогда\r\n&НаСервере\r\nПроцедура П()\r\nКонецПроцедуры\r\n"
       "#КонецЕсли\r\n  # EndRegion\r\n",
       "#Если Сервер Тогда &НаСервере Процедура П ( ) КонецПроцедуры #КонецЕсли ",
       "#Область Р\n# EndRegion\n"},
      // The comment the lexer drops before a directive line.
      {"А = 1;\r\n  // о П \r\n&НаСервере\r\nПроцедура П()\r\nКонецПроцедуры",
       "А = 1 ; &НаСервере Процедура П ( ) КонецПроцедуры ", "// о П\n"},
  };
  for (const Case& c : cases) {
    const LexedModule module(c.source);
    ASSERT_TRUE(module.ok());
    const CodeAndComments texts(module.lexer);
    const int32_t last = module.lexer.count() - 1;
    const JoinedStretch code = texts.code(0, last);
    EXPECT_EQ(utf8(Text(code.head) + Text(code.tail)), c.code) << c.source;
    EXPECT_EQ(utf8(Text(texts.comments(0, last))), c.comments) << c.source;
  }
}

TEST(CodeAndComments, StretchesOfLexems) {
  const LexedModule module("// о П\r\nПроцедура П(А)\r\n  // тело\r\nКонецПроцедуры\r\n");
  ASSERT_TRUE(module.ok());
  const CodeAndComments texts(module.lexer);
  const JoinedStretch withoutName = texts.code(1, 8, 2);
  EXPECT_EQ(utf8(Text(withoutName.head) + Text(withoutName.tail)),
            "Процедура ( А ) КонецПроцедуры ");
  EXPECT_EQ(utf8(Text(texts.comments(1, 8))), "// тело\n");
  EXPECT_EQ(utf8(Text(texts.comments(-4, 0))), "// о П\n");
  EXPECT_EQ(utf8(Text(texts.comments(3, 2))), "");
}

TEST(CodeAndComments, RegionLines) {
  for (const char16_t* line : {u"#Область А\r\n", u"#region A", u"# КонецОбласти", u"#EndRegion\t"})
    EXPECT_TRUE(isRegionLine(line)) << utf8(line);
  for (const char16_t* line : {u"#Если Сервер Тогда", u"#Областью", u"#", u"Область", u""})
    EXPECT_FALSE(isRegionLine(line)) << utf8(line);
}

}  // namespace
}  // namespace brenn
