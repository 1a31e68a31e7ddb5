// The generated configuration's layout over the corpus modules.
#include "bench/configuration_corpus.h"

#include "bench/module_corpus.h"
#include "platform/text.h"

namespace bench {

namespace {

// The procedures the corpus calls in its two common modules, so that those calls resolve.
constexpr const char* kCalledProcedures[2] = {
    "Функция ЦенаПоПрайсу(Номенклатура, Дата) Экспорт\r\n\tВозврат 0;\r\nКонецФункции\r\n"
    "Функция НалогСуммы(Сумма, Ставка) Экспорт\r\n\tВозврат Сумма * Ставка;\r\nКонецФункции\r\n",
    "Процедура ЗаписатьРезерв(Заказ, Остаток, Количество) Экспорт\r\nКонецПроцедуры\r\n"};

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

ConfigurationModule configurationModule(size_t number) {
  std::string path;
  if (number < 2)
    path =
        "CommonModules/" + platform::utf16ToUtf8(kCorpusCommonModules[number]) + "/Ext/Module.src";
  else if (number % 10 == 0)
    path = "CommonModules/Общий" + std::to_string(number) + "/Ext/Module.src";
  else
    path = "Documents/Документ" + std::to_string(number) + "/Ext/ObjectModule.src";
  std::string text = corpusModule(number);
  if (number < 2 && text.rfind(kByteOrderMark, 0) == 0)
    text.insert(sizeof kByteOrderMark - 1, kCalledProcedures[number]);
  return {path, text};
}

}  // namespace bench
