// Call graph: the edges between modules, the focus on a neighbourhood or on the chains through a
// procedure, the node budget with its folds, the modules left out, and the DOT text.
#include "configuration/answers/call_graph.h"

#include <gtest/gtest.h>

#include "configuration/analysis/test_configuration.h"
#include "configuration/answers/call_graph_dot.h"

namespace brenn::configuration {
namespace {

// Reports calls Склад.Закрыть too, and Склад.Списать outside any chain through Закрыть.
const std::vector<ModuleSource> kChain = {
    {"ОбщийМодуль.Склад.Модуль.txt",
     "Процедура Списать() Экспорт\nКонецПроцедуры\nПроцедура Закрыть() Экспорт\nКонецПроцедуры\n"},
    {"ОбщийМодуль.Цены.Модуль.txt",
     "Процедура Цена() Экспорт\n  Склад.Списать();\nКонецПроцедуры\n"
     "Процедура Скидка() Экспорт\n  Склад.Закрыть();\nКонецПроцедуры\n"},
    {"Интерфейс.Заказ.Модуль.txt", "Цены.Цена();\r\nЦены.Цена();\r\nЦены.Нет();\r\n"},
    {"Интерфейс.Касса.Модуль.txt", "Цены.Скидка();\r\n"},
    {"ОбщийМодуль.Отчеты.Модуль.txt",
     "Процедура Сводка() Экспорт\n  Склад.Закрыть();\nКонецПроцедуры\n"
     "Процедура Остатки() Экспорт\n  Склад.Списать();\nКонецПроцедуры\n"},
    {"Интерфейс.Сводка.Модуль.txt", "Отчеты.Сводка();\r\n"},
};

// One line per node ("*" marks the focus) and per edge ("!" marks broken calls).
std::string dump(const CallGraph& graph) {
  std::string text;
  for (const GraphNode& node : graph.nodes)
    text += (node.focused ? "*" : "") + platform::utf16ToUtf8(node.label) + "\n";
  for (const GraphEdge& edge : graph.edges) {
    text += std::to_string(edge.from) + " -> " + std::to_string(edge.to) + " " +
            std::to_string(edge.calls) + (edge.broken ? "!" : "") + "\n";
  }
  for (const Text& name : graph.leftOut)
    text += "left out " + platform::utf16ToUtf8(name) + "\n";
  return text;
}

GraphPoint pointOf(const std::vector<ModuleSummary>& modules, const char16_t* name) {
  GraphPoint point;
  platform::ErrorText error;
  EXPECT_TRUE(findGraphPoint(modules, name, point, error)) << platform::utf16ToUtf8(error.text());
  return point;
}

struct Case {
  const char16_t* focus;  // null: the whole graph
  int32_t depth;
  const char* graph;
  std::vector<const char16_t*> excluded = {};
};

std::string graphOf(const std::vector<ModuleSummary>& modules, const Case& c,
                    int32_t maxNodes = 60) {
  GraphSelection selection;
  if (c.focus)
    selection.focus = pointOf(modules, c.focus);
  selection.depth = c.depth;
  selection.maxNodes = maxNodes;
  for (const char16_t* name : c.excluded) {
    const GraphPoint point = pointOf(modules, name);
    selection.excluded.insert(selection.excluded.end(), point.modules.begin(), point.modules.end());
  }
  return dump(callGraph(modules, crossReference(modules), selection));
}

TEST(CallGraph, SelectsTheEdgesOfTheFocus) {
  const Case cases[] = {
      {nullptr, 1,
       "CommonModules.Склад\nCommonModules.Цены\nInterfaces.Заказ\nInterfaces.Касса\n"
       "CommonModules.Отчеты\nInterfaces.Сводка\n"
       "1 -> 0 2\n2 -> 1 2\n2 -> 1 1!\n3 -> 1 1\n4 -> 0 2\n5 -> 4 1\n"},
      {u"Склад", 1,
       "*CommonModules.Склад\nCommonModules.Цены\nCommonModules.Отчеты\n1 -> 0 2\n2 -> 0 2\n"},
      // Two calls away in either direction: the callers of Цены too.
      {u"commonmodules.СКЛАД", 2,
       "*CommonModules.Склад\nCommonModules.Цены\nInterfaces.Заказ\nInterfaces.Касса\n"
       "CommonModules.Отчеты\nInterfaces.Сводка\n"
       "1 -> 0 2\n2 -> 1 2\n2 -> 1 1!\n3 -> 1 1\n4 -> 0 2\n5 -> 4 1\n"},
      // A procedure: only the calls into and out of it, not the rest of its module's.
      {u"Цены.Скидка", 2,
       "CommonModules.Склад\n*CommonModules.Цены.Скидка\nInterfaces.Касса\n1 -> 0 1\n2 -> 1 1\n"},
      // The chains through it, two calls up: not Заказ, which calls Цены.Цена, nor the call of
      // Отчеты.Остатки to Склад.Списать.
      {u"Склад.Закрыть", 2,
       "*CommonModules.Склад.Закрыть\nCommonModules.Цены\nInterfaces.Касса\nCommonModules.Отчеты\n"
       "Interfaces.Сводка\n1 -> 0 1\n2 -> 1 1\n3 -> 0 1\n4 -> 3 1\n"},
      // A hub left out takes its calls along; a focus is never left out.
      {nullptr,
       1,
       "CommonModules.Склад\nCommonModules.Отчеты\nInterfaces.Сводка\n1 -> 0 2\n2 -> 1 1\n"
       "left out CommonModules.Цены\n",
       {u"Цены"}},
      {u"Склад",
       1,
       "*CommonModules.Склад\nCommonModules.Цены\n1 -> 0 2\nleft out CommonModules.Отчеты\n",
       {u"Склад", u"Отчеты"}},
  };
  const std::vector<ModuleSummary> modules = configurationOf(kChain);
  for (const Case& c : cases) {
    EXPECT_EQ(graphOf(modules, c), c.graph)
        << (c.focus ? platform::utf16ToUtf8(c.focus) : "whole graph") << " depth " << c.depth;
  }
}

// A hub called by 12 documents (document i calls it i times), 4 catalogs and one data
// processor.
std::vector<ModuleSource> hubConfiguration() {
  std::vector<ModuleSource> sources = {
      {"ОбщийМодуль.Хаб.Модуль.txt", "Процедура П() Экспорт\nКонецПроцедуры\n"}};
  auto caller = [](int calls) {
    std::string text = "Процедура Вызвать()\n";
    for (int i = 0; i < calls; ++i)
      text += "  Хаб.П();\n";
    return text + "КонецПроцедуры\n";
  };
  for (int i = 1; i <= 12; ++i)
    sources.push_back({"Документ.Д" + std::to_string(i) + ".МодульОбъекта.txt", caller(i)});
  for (int i = 1; i <= 4; ++i)
    sources.push_back({"Справочник.С" + std::to_string(i) + ".МодульОбъекта.txt", caller(1)});
  sources.push_back({"Обработка.Загрузка.МодульОбъекта.txt", caller(1)});
  return sources;
}

TEST(CallGraph, FoldsTheModulesBeyondTheBudgetByKind) {
  const std::vector<ModuleSummary> modules = configurationOf(hubConfiguration());
  struct Budget {
    int32_t maxNodes;
    const char* graph;
  };
  const Budget budgets[] = {
      // The busiest documents are drawn; of the data processors, only one is left, drawn as
      // itself.
      {7,
       "*CommonModules.Хаб\nDocuments.Д10.ObjectModule\nDocuments.Д11.ObjectModule\n"
       "Documents.Д12.ObjectModule\nDataProcessors.Загрузка.ObjectModule\n"
       "Catalogs: 4 modules, 4 calls\nDocuments: 9 modules, 45 calls\n"
       "1 -> 0 10\n2 -> 0 11\n3 -> 0 12\n4 -> 0 1\n5 -> 0 4\n6 -> 0 45\n"},
      // Not even the folds fit: the focus and a node per kind.
      {1,
       "*CommonModules.Хаб\nDataProcessors.Загрузка.ObjectModule\n"
       "Catalogs: 4 modules, 4 calls\nDocuments: 12 modules, 78 calls\n"
       "1 -> 0 1\n2 -> 0 4\n3 -> 0 78\n"},
  };
  for (const Budget& budget : budgets)
    EXPECT_EQ(graphOf(modules, {u"Хаб", 1, nullptr}, budget.maxNodes), budget.graph)
        << "--max-nodes=" << budget.maxNodes;
}

TEST(CallGraphDot, WritesNodesEdgesAndLegend) {
  CallGraph graph;
  graph.nodes = {{u"CommonModules.Цены.Скидка", ModuleRole::Common, 1, true, true},
                 {u"Interfaces.\"Касса\"", ModuleRole::Interface, 3, false, false},
                 {u"Documents: 9 modules, 45 calls", ModuleRole::Object, -1, false, false}};
  graph.edges = {{1, 0, 2, false}, {2, 0, 45, true}};
  graph.leftOut = {u"CommonModules.Хаб"};
  EXPECT_EQ(callGraphDot(graph),
            "digraph calls {\n"
            "  rankdir=LR;\n"
            "  graph [fontname=\"DejaVu Sans\", fontsize=10, pad=0.3, nodesep=0.4, ranksep=1.2, "
            "forcelabels=true];\n"
            "  node [style=filled, fontname=\"DejaVu Sans\", fontsize=11];\n"
            "  edge [fontname=\"DejaVu Sans\", fontsize=10, color=\"#555555\"];\n"
            "  labelloc=b;\n"
            "  label=\"boxes: interfaces   ellipses: common modules   folders: other modules   "
            "3D boxes: modules folded by kind   red dashed: calls to no exported procedure\\n"
            "left out with their calls: CommonModules.Хаб\";\n"
            "  p1 [label=\"CommonModules.Цены.Скидка\", shape=ellipse, fillcolor=\"#dcefd2\", "
            "penwidth=2.5];\n"
            "  m3 [label=\"Interfaces.\\\"Касса\\\"\", shape=box, fillcolor=\"#d6e6f5\"];\n"
            "  k2 [label=\"Documents: 9 modules, 45 calls\", shape=box3d, fillcolor=\"#e4e4e4\"];\n"
            "  m3 -> p1 [xlabel=\"2\", weight=2];\n"
            "  k2 -> p1 [xlabel=\"45\", weight=45, color=\"#c0392b\", fontcolor=\"#c0392b\", "
            "style=dashed];\n"
            "}\n");
}

}  // namespace
}  // namespace brenn::configuration
