// Definition patches: the hunks of a unified diff, numbered as the module files number lines.
#include "configuration/answers/definition_patch.h"

#include <gtest/gtest.h>

#include <memory>

namespace brenn::configuration {
namespace {

// A module of one text whose definition spans lines first..last.
struct Version {
  Version(const std::string& text, int32_t first, int32_t last) {
    module.text = std::make_shared<const Text>(platform::utf8ToUtf16(text));
    definition.line = first;
    definition.lineFinish = last;
  }
  ModuleSummary module;
  DefinitionSummary definition;
};

std::string lines(int32_t first, int32_t last, int32_t changed = 0) {
  std::string out;
  for (int32_t i = first; i <= last; ++i)
    out += "  А" + std::to_string(i) + " = " + std::to_string(i == changed ? 100 : i) + ";\r\n";
  return out;
}

TEST(DefinitionPatch, HunksWithThreeLinesOfContextJoinedWhereTheyMeet) {
  const std::string head = "Процедура Ноль()\r\nКонецПроцедуры\r\n\r\nПроцедура П()\r\n";
  const Version old(head + lines(1, 30) + "КонецПроцедуры\r\n", 4, 35);
  // А3 dropped, А10 changed and a line after А15, as near as their contexts meet; А28 changed
  // farther off. The hunks are those of diff -u.
  const Version now(head + lines(1, 2) + lines(4, 15, 10) + "  Новая = 1;\r\n" + lines(16, 30, 28) +
                        "КонецПроцедуры\r\n",
                    4, 35);
  EXPECT_EQ(definitionPatch(old.module, old.definition, now.module, now.definition),
            "@@ -4,19 +4,19 @@\n Процедура П()\n   А1 = 1;\n   А2 = 2;\n-  А3 = 3;\n   А4 = 4;\n"
            "   А5 = 5;\n   А6 = 6;\n   А7 = 7;\n   А8 = 8;\n   А9 = 9;\n-  А10 = 10;\n"
            "+  А10 = 100;\n   А11 = 11;\n   А12 = 12;\n   А13 = 13;\n   А14 = 14;\n"
            "   А15 = 15;\n+  Новая = 1;\n   А16 = 16;\n   А17 = 17;\n   А18 = 18;\n"
            "@@ -29,7 +29,7 @@\n   А25 = 25;\n   А26 = 26;\n   А27 = 27;\n-  А28 = 28;\n"
            "+  А28 = 100;\n   А29 = 29;\n   А30 = 30;\n КонецПроцедуры\n");
  EXPECT_EQ(definitionPatch(old.module, old.definition, old.module, old.definition), "");
  ModuleSummary textless;
  EXPECT_EQ(definitionPatch(textless, old.definition, now.module, now.definition), "");
}

}  // namespace
}  // namespace brenn::configuration
