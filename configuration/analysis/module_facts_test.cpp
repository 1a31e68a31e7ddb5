// Module facts: layout-free digests and the variables of a definition.
#include "configuration/analysis/module_facts.h"

#include <gtest/gtest.h>

#include "configuration/analysis/test_configuration.h"

namespace brenn::configuration {
namespace {

std::string joined(const std::vector<Text>& names) {
  std::string out;
  for (const Text& name : names)
    out += (out.empty() ? "" : " ") + platform::utf16ToUtf8(name);
  return out;
}

TEST(ModuleFacts, LocalsAreDeclaredAssignedOrLoopVariables) {
  struct Case {
    const char* body;
    const char* locals;
  };
  const Case cases[] = {
      {"Перем А, Б;\n", "А Б"},
      {"Склад = Новый Структура;\nСклад.Вставить(1);\n", "Склад"},
      {"Если Х = 1 Тогда Итог = 2; Иначе Итог = 3; КонецЕсли;\n", "Итог"},
      {"Для Инд = 1 По 3 Цикл КонецЦикла;\nДля Каждого Строка Из Т Цикл КонецЦикла;\n",
       "Инд Строка"},
      // A comparison, a field and a call's argument are not assignments.
      {"Если А = 1 Тогда КонецЕсли;\nОбъект.Поле = 2;\nФ(Б = 3);\n", ""},
      {"Var Total; For Each Row In Table Do EndDo;\n", "Total Row"},
      // A statement also starts after a directive line, a label and Попытка or Исключение; a
      // declaration ends at its ";".
      {"#Если Сервер Тогда\nИтог = 1;\n#КонецЕсли\n~Метка: Шаг = 2;\n", "Итог Шаг"},
      {"Попытка Итог = 1; Исключение Ошибка = 2; КонецПопытки;\n", "Итог Ошибка"},
      {"Перем А; Б = 1; В, Г;\n", "А Б"},
      // The words with a role are known in any letter case.
      {"перем а;\nДЛЯ каждого Строка Из Т ЦИКЛ КонецЦикла;\nЕсли Х Тогда Итог = 2; КонецЕсли;\n",
       "а Строка Итог"},
      {"var total; for EACH row in table DO enddo;\n", "total row"},
      // Comments between the words change nothing: the first statement, the word before its
      // "=", the loop variable.
      {"// начало\nИтог // сумма\n= 1;\nДля Каждого // строка\nСтрока Из Т Цикл КонецЦикла;\n",
       "Итог Строка"},
      // Only the first "=" of a statement assigns; a name counts once, where it first appears.
      {"Г = Д = 3; Б = 1; Г = 2; Массив[0] = 4;\n", "Г Б"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("Процедура П(Параметр)\n") + c.body + "КонецПроцедуры\n";
    const ModuleSummary module = summaryOf("m.txt", text);
    ASSERT_EQ(module.definitions.size(), 1u) << c.body;
    EXPECT_EQ(joined(module.definitions[0].locals), c.locals) << c.body;
    EXPECT_EQ(joined(module.definitions[0].parameters), "Параметр") << c.body;
  }
}

// The variables of the definitions are kept one after the other: a name of one definition is
// another's too, and a definition without any has none.
TEST(ModuleFacts, EachDefinitionHasItsOwnLocals) {
  const ModuleSummary module =
      summaryOf("m.txt",
                "Процедура А()\nИтог = 1; Шаг = 2;\nКонецПроцедуры\nПроцедура Б()\nКонецПроцедуры\n"
                "Функция В()\nШаг = 3; Итог = Шаг;\nВозврат Итог;\nКонецФункции\n");
  ASSERT_EQ(module.definitions.size(), 3u);
  EXPECT_EQ(joined(module.definitions[0].locals), "Итог Шаг");
  EXPECT_EQ(joined(module.definitions[1].locals), "");
  EXPECT_EQ(joined(module.definitions[2].locals), "Шаг Итог");
}

TEST(ModuleFacts, BodyDigestIgnoresLayoutAndTheNameOnly) {
  const std::string original = "Процедура П(А)\n\tА = 1; // итог\nКонецПроцедуры\n";
  struct Case {
    const char* text;
    bool sameBody;
  };
  const Case cases[] = {
      {"Процедура П(А)\r\n  А   =   1;    // итог   \r\nКонецПроцедуры\r\n", true},
      {"Процедура Другая(А)\n\tА = 1; // итог\nКонецПроцедуры\n", true},
      {"Процедура П(А)\n\tА = 2; // итог\nКонецПроцедуры\n", false},
      {"Процедура П(А)\n\tА = 1; // другой\nКонецПроцедуры\n", false},
      {"Процедура П(А)\n\tА=1;// итог\nКонецПроцедуры\n", true},
  };
  const ModuleSummary before = summaryOf("m.txt", original);
  for (const Case& c : cases) {
    const ModuleSummary after = summaryOf("m.txt", c.text);
    EXPECT_EQ(before.definitions[0].bodyMD5 == after.definitions[0].bodyMD5, c.sameBody) << c.text;
    EXPECT_EQ(before.bodyMD5 == after.bodyMD5, c.sameBody && after.definitions[0].name == u"П")
        << c.text;
  }
}

}  // namespace
}  // namespace brenn::configuration
