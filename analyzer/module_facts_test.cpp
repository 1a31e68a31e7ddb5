// The facts pass: layout-free digests and the variables of a definition, as an analyzer that
// runs the pass finds them.
#include "analyzer/module_facts.h"

#include <gtest/gtest.h>

#include <string>

#include "analyzer/module_analyzer.h"

namespace brenn {
namespace {

// A module analysed with the facts pass.
class Analysed {
 public:
  explicit Analysed(const std::string& text) {
    analyzer_.setFindFacts(true);
    EXPECT_TRUE(analyzer_.parseBytes(u"m.txt", text, kAllContexts, true))
        << text << ": " << platform::utf16ToUtf8(analyzer_.getError());
  }

  const ModuleFacts& facts() const { return *analyzer_.facts(); }
  size_t definitions() const { return facts().definitions.size(); }
  /// The variables of definition `i`, separated by spaces.
  std::string locals(size_t i) const {
    std::string out;
    for (TextView name : facts().localsOf(facts().definitions.at(i)))
      out += (out.empty() ? "" : " ") + platform::utf16ToUtf8(name);
    return out;
  }
  const DigestText& bodyMD5(size_t i) const { return facts().definitions.at(i).bodyMD5; }
  const Text& name(size_t i) const { return analyzer_.model()->functions.at(i).name; }

 private:
  ModuleAnalyzer analyzer_;
};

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
    const Analysed module(text);
    ASSERT_EQ(module.definitions(), 1u) << c.body;
    EXPECT_EQ(module.locals(0), c.locals) << c.body;
  }
}

// The variables of the definitions are kept one after the other: a name of one definition is
// another's too, and a definition without any has none.
TEST(ModuleFacts, EachDefinitionHasItsOwnLocals) {
  const Analysed module(
      "Процедура А()\nИтог = 1; Шаг = 2;\nКонецПроцедуры\nПроцедура Б()\nКонецПроцедуры\n"
      "Функция В()\nШаг = 3; Итог = Шаг;\nВозврат Итог;\nКонецФункции\n");
  ASSERT_EQ(module.definitions(), 3u);
  EXPECT_EQ(module.locals(0), "Итог Шаг");
  EXPECT_EQ(module.locals(1), "");
  EXPECT_EQ(module.locals(2), "Шаг Итог");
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
  const Analysed before(original);
  for (const Case& c : cases) {
    const Analysed after(c.text);
    EXPECT_EQ(before.bodyMD5(0) == after.bodyMD5(0), c.sameBody) << c.text;
    EXPECT_EQ(before.facts().bodyMD5 == after.facts().bodyMD5, c.sameBody && after.name(0) == u"П")
        << c.text;
  }
}

// Which split digests two versions of a module differ in: the header comment, the start and end
// blocks', each definition's and the between part's, code or comments.
std::string splitChanges(const ModuleFacts& before, const ModuleFacts& after) {
  std::string out;
  auto compare = [&out](const char* part, const SplitDigests& old, const SplitDigests& now) {
    if (old.code != now.code)
      out += std::string(part) + ".code ";
    if (old.comments != now.comments)
      out += std::string(part) + ".comments ";
  };
  if (before.headerCommentMD5 != after.headerCommentMD5)
    out += "header ";
  compare("start", before.startSplit, after.startSplit);
  for (size_t i = 0; i < before.definitions.size(); ++i)
    compare(("definition" + std::to_string(i)).c_str(), before.definitions[i].split,
            after.definitions[i].split);
  compare("end", before.endSplit, after.endSplit);
  compare("between", before.betweenSplit, after.betweenSplit);
  return out;
}

TEST(ModuleFacts, SplitDigestsTellWhichPartChanged) {
  const std::string original =
      "// Copyright 2024\n\nПерем А;\n\n#Область Р\n// Описание\n&НаСервере\n"
      "Процедура П()\n  А = \"x\n  |y\"; // тело\nКонецПроцедуры\n#КонецОбласти\nА = 1;\n";
  struct Case {
    const char* text;
    const char* changes;
  };
  const Case cases[] = {
      {"// Copyright 2025\n\nПерем А;\n\n#Область Р\n// Описание\n&НаСервере\n"
       "Процедура П()\n  А = \"x\n  |y\"; // тело\nКонецПроцедуры\n#КонецОбласти\nА = 1;\n",
       "header "},
      // Re-indented comments and continuation lines, and blank lines, change no digest.
      {"// Copyright 2024\n\nПерем А;\n#Область Р\n  // Описание\n&НаСервере\n"
       "Процедура П()\n\tА = \"x\n\t\t|y\";\t// тело\nКонецПроцедуры\n\n#КонецОбласти\nА = 1;\n",
       ""},
      {"// Copyright 2024\n\nПерем А;\n\n#Область Р\n// Что делает\n&НаСервере\n"
       "Процедура П()\n  А = \"x\n  |y\"; // тело\nКонецПроцедуры\n#КонецОбласти\nА = 1;\n",
       "definition0.comments "},
      {"// Copyright 2024\n\nПерем А;\n\n#Область Р\n// Описание\n&НаКлиенте\n"
       "Процедура П()\n  А = \"x\n  |y\"; // тело\nКонецПроцедуры\n#КонецОбласти\nА = 1;\n",
       "definition0.code "},
      {"// Copyright 2024\n\nПерем А, Б;\n\n#Область Другая\n// Описание\n&НаСервере\n"
       "Процедура П()\n  А = \"x\n  |y\"; // тело\nКонецПроцедуры\n#КонецОбласти\nА = 2;\n",
       "start.code end.code between.comments "},
  };
  const Analysed before(original);
  for (const Case& c : cases)
    EXPECT_EQ(splitChanges(before.facts(), Analysed(c.text).facts()), c.changes) << c.text;
}

}  // namespace
}  // namespace brenn
