// The layout-free text of a module and the stretches of it the digests read.
#include "analyzer/layout_free_text.h"

#include <gtest/gtest.h>

#include "analyzer/pass_fixture.h"

namespace brenn {
namespace {

std::string joined(const JoinedStretch& stretch) {
  return utf8(Text(stretch.head) + Text(stretch.tail));
}

TEST(LayoutFreeText, LexemsWithOneSpaceEachAndLineBreaksAsLf) {
  // A string over two lines, a comment with trailing blanks, a directive line and a run of
  // comment lines, all with CR LF.
  const LexedModule module(
      "Процедура П(А)\r\n\tА = \"раз\r\n\t|два\";   // итог  \t\r\n#Если Сервер Тогда\r\n"
      "  // один\r\n//   два  \r\nКонецПроцедуры\r\n");
  ASSERT_TRUE(module.ok());
  const LayoutFreeText text(module.lexer);
  const int32_t last = module.lexer.count() - 1;
  struct Case {
    int32_t first;
    int32_t last;
    int32_t skip;
    const char* expected;
  };
  const Case cases[] = {
      {0, last, -1,
       "Процедура П ( А ) А = \"раз\n\t|два\" ; // итог #Если Сервер Тогда\n   // один\n//   два "
       "КонецПроцедуры "},
      // A definition without its name.
      {0, 4, 1, "Процедура ( А ) "},
      {0, 4, 0, "П ( А ) "},
      {0, 4, 4, "Процедура П ( А "},
      // Lexems outside the module are left out.
      {-3, 1, -1, "Процедура П "},
      {last, last + 5, -1, "КонецПроцедуры "},
      {3, 2, -1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(joined(text.lexems(c.first, c.last, c.skip)), c.expected)
        << c.first << ".." << c.last;
}

// Whole modules whose copying takes a path of its own.
TEST(LayoutFreeText, WholeModulesOfEveryCopyingPath) {
  struct Case {
    const char* source;
    const char* expected;
  };
  const Case cases[] = {
      // Words are copied in chunks and strings and comments eight units at a time: long ones,
      // with line breaks in their later stretches, and the module's last lexems, near its end.
      {"ОченьДлинноеИмяПеременнойВМодуле = \"первая строка запроса\r\n|вторая\r\n|третья\";"
       "\r\n// комментарий в две\r\n// строки    \r\nА=Б",
       "ОченьДлинноеИмяПеременнойВМодуле = \"первая строка запроса\n|вторая\n|третья\" ; "
       "// комментарий в две\n// строки А = Б "},
      // The line breaks are looked for byte by byte: units whose low or high byte is that of CR,
      // here U+040D and U+0D15, are no line break.
      {"А = \"\u040D\u0D15\r\n|\u0D15\r\u040D\";\r\n", "А = \"\u040D\u0D15\n|\u0D15\r\u040D\" ; "},
  };
  for (const Case& c : cases) {
    const LexedModule module(c.source);
    ASSERT_TRUE(module.ok()) << c.source;
    const LayoutFreeText text(module.lexer);
    EXPECT_EQ(joined(text.lexems(0, module.lexer.count() - 1)), c.expected) << c.source;
  }
}

}  // namespace
}  // namespace brenn
