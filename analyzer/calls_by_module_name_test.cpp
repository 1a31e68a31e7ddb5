// Calls by module name as an analyzer with the facts pass and registered common modules finds
// them, in Russian and in English.
#include "analyzer/calls_by_module_name.h"

#include <gtest/gtest.h>

#include <string>

#include "analyzer/module_analyzer.h"
#include "analyzer/module_facts.h"

namespace brenn {
namespace {

using platform::utf16ToUtf8;

// One line a call: "line module.procedure via variable (lookup N, definition D)".
std::string dumpCallsByName(const std::string& text) {
  ModuleAnalyzer analyzer;
  for (const char16_t* name : {u"ОбщегоНазначения", u"ОбщегоНазначенияКлиент", u"Common"})
    analyzer.addNameCommonModule(name);
  analyzer.setFindFacts(true);
  EXPECT_TRUE(analyzer.parseBytes(u"m.txt", text, kAllContexts, true))
      << text << ": " << utf16ToUtf8(analyzer.getError());
  std::string out;
  for (const CallByModuleName& call : analyzer.facts()->callsByModuleName) {
    out += std::to_string(call.line) + " " + utf16ToUtf8(call.module) + "." +
           utf16ToUtf8(call.procedure);
    if (!call.variable.empty())
      out += " via " + utf16ToUtf8(call.variable);
    out += " (lookup " + std::to_string(call.lookup) + ", definition " +
           std::to_string(call.definition) + ")\n";
  }
  return out;
}

TEST(CallsByModuleName, ThroughAVariableOrDirectlyInEitherLanguage) {
  struct Case {
    const char* body;
    const char* calls;
  };
  const Case cases[] = {
      {"Модуль = ОбщегоНазначения.ОбщийМодуль(\"Склад\");\nМодуль.Списать(1);\n",
       "3 Склад.Списать via Модуль (lookup 0, definition 0)\n"},
      {"ОбщегоНазначенияКлиент.ОбщийМодуль(\"Склад\").Открыть();\n",
       "2 Склад.Открыть (lookup 0, definition 0)\n"},
      {"Module = Common.CommonModule(\"Stock\");\nIf Module <> Undefined Then\n"
       "Module.WriteOff(1); EndIf;\nX = Common.CommonModule(\"Stock\").Balance();\n",
       "4 Stock.WriteOff via Module (lookup 0, definition 0)\n"
       "5 Stock.Balance (lookup 1, definition 0)\n"},
      // The variable in another letter case, comments between the words, and a second lookup
      // into the same variable: the latest one before the call names the module.
      {"М = ОбщегоНазначения.ОбщийМодуль(\"Склад\"); м . Списать(); // склад\n"
       "М = ОбщегоНазначения.ОбщийМодуль(\"Цены\");\nМ // цены\n.Пересчитать();\n",
       "2 Склад.Списать via М (lookup 0, definition 0)\n"
       "4 Цены.Пересчитать via М (lookup 1, definition 0)\n"},
      // A name made at run time, a field, a property or a use before the lookup reach no
      // module by name; nor does a field assigned the lookup.
      {"М.Списать();\nМ = ОбщегоНазначения.ОбщийМодуль(Имя);\nМ.Списать();\n"
       "Н = ОбщегоНазначения.ОбщийМодуль(\"Склад\");\nН.Остаток = 1; Объект.Н.Списать();\n"
       "Объект.К = ОбщегоНазначения.ОбщийМодуль(\"Склад\");\nК.Списать();\n",
       ""},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("Процедура П()\n") + c.body + "КонецПроцедуры\n";
    EXPECT_EQ(dumpCallsByName(text), c.calls) << c.body;
  }
}

// A variable keeps its module within its definition only; the common module itself calls its
// lookup function without a module name.
TEST(CallsByModuleName, TheVariableBelongsToItsDefinition) {
  EXPECT_EQ(dumpCallsByName("Процедура А()\nМ = ОбщегоНазначения.ОбщийМодуль(\"Склад\");\n"
                            "КонецПроцедуры\nПроцедура Б()\nМ.Списать();\n"
                            "ОбщийМодуль(\"Цены\").Пересчитать();\nКонецПроцедуры\n"
                            "Функция ОбщийМодуль(Имя) Экспорт\nКонецФункции\n"),
            "6 Цены.Пересчитать (lookup 1, definition 1)\n");
}

}  // namespace
}  // namespace brenn
