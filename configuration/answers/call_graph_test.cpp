// Call graph: the edges between modules, their weights, and the focus on a neighbourhood.
#include "configuration/answers/call_graph.h"

#include <gtest/gtest.h>

#include "configuration/analysis/test_configuration.h"

namespace brenn::configuration {
namespace {

const std::vector<ModuleSource> kChain = {
    {"ОбщийМодуль.Склад.Модуль.txt",
     "Процедура Списать() Экспорт\nКонецПроцедуры\nПроцедура Закрыть() Экспорт\nКонецПроцедуры\n"},
    {"ОбщийМодуль.Цены.Модуль.txt",
     "Процедура Цена() Экспорт\n  Склад.Списать();\nКонецПроцедуры\n"
     "Процедура Скидка() Экспорт\n  Склад.Закрыть();\nКонецПроцедуры\n"},
    {"Интерфейс.Заказ.Модуль.txt", "Цены.Цена();\r\nЦены.Цена();\r\nЦены.Нет();\r\n"},
    {"Интерфейс.Касса.Модуль.txt", "Цены.Скидка();\r\n"},
};

std::string graphOf(const GraphFocus& focus) {
  const std::vector<ModuleSummary> modules = configurationOf(kChain);
  std::string dot;
  platform::ErrorText error;
  EXPECT_TRUE(callGraphDot(modules, crossReference(modules), focus, dot, error));
  // The edges and node names only, without the styles.
  std::string edges;
  for (size_t line = 0; line < dot.size();) {
    const size_t end = dot.find('\n', line);
    const std::string text = dot.substr(line, end - line);
    if (text.find("->") != std::string::npos || text.find("label=\"") == 5 ||
        text.find("label=\"") == 6)
      edges += text.substr(0, text.find(", ")) + "\n";
    line = end + 1;
  }
  return edges;
}

TEST(CallGraph, EdgesCountCallsAndMarkBrokenOnes) {
  EXPECT_EQ(graphOf({}),
            "  m0 [label=\"Склад\"\n"
            "  m1 [label=\"Цены\"\n"
            "  m2 [label=\"Заказ\"\n"
            "  m3 [label=\"Касса\"\n"
            "  m1 -> m0 [label=\"2\"\n"
            "  m2 -> m1 [label=\"2\"\n"
            "  m2 -> m1 [label=\"1\"\n"
            "  m3 -> m1 [label=\"1\"\n");
}

TEST(CallGraph, FocusDrawsTheNeighbourhood) {
  struct Case {
    const char16_t* name;
    int32_t depth;
    const char* graph;
  };
  const Case cases[] = {
      {u"Склад", 1, "  m0 [label=\"Склад\"\n  m1 [label=\"Цены\"\n  m1 -> m0 [label=\"2\"\n"},
      {u"CommonModules.Склад", 2,
       "  m0 [label=\"Склад\"\n  m1 [label=\"Цены\"\n  m2 [label=\"Заказ\"\n"
       "  m3 [label=\"Касса\"\n  m1 -> m0 [label=\"2\"\n  m2 -> m1 [label=\"2\"\n"
       "  m2 -> m1 [label=\"1\"\n  m3 -> m1 [label=\"1\"\n"},
      // A procedure keeps only the calls into and out of it.
      {u"Цены.Скидка", 1,
       "  m0 [label=\"Склад\"\n  m1 [label=\"Цены.Скидка\"\n  m3 [label=\"Касса\"\n"
       "  m1 -> m0 [label=\"1\"\n  m3 -> m1 [label=\"1\"\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(graphOf({c.name, c.depth}), c.graph) << platform::utf16ToUtf8(c.name);
}

TEST(CallGraph, UnknownFocusFails) {
  const std::vector<ModuleSummary> modules = configurationOf(kChain);
  std::string dot;
  platform::ErrorText error;
  EXPECT_FALSE(callGraphDot(modules, crossReference(modules), {u"Нет", 1}, dot, error));
  EXPECT_EQ(error.text(), u"no module is named Нет");
}

}  // namespace
}  // namespace brenn::configuration
