// The generated configuration's layout over the corpus modules.
#include "bench/configuration_corpus.h"

#include <iterator>

#include "bench/module_corpus.h"
#include "platform/text.h"

namespace bench {

namespace {

// The procedures the corpus calls in its two common modules, so that those calls resolve.
constexpr const char* kCalledProcedures[2] = {
    "Функция ЦенаПоПрайсу(Номенклатура, Дата) Экспорт\r\n\tВозврат 0;\r\nКонецФункции\r\n"
    "Функция НалогСуммы(Сумма, Ставка) Экспорт\r\n\tВозврат Сумма * Ставка;\r\nКонецФункции\r\n",
    "Процедура ЗаписатьРезерв(Заказ, Остаток, Количество) Экспорт\r\nКонецПроцедуры\r\n"};

// The three bytes EF BB BF of the UTF-8 byte order mark. The array also holds the closing zero, so
// its `sizeof` is 4 and the mark's length is `sizeof - 1`.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The configuration's own modules, once each, right after the two called common modules.
constexpr const char* kConfigurationModules[] = {
    "Ext/SessionModule.brn", "Ext/ManagedApplicationModule.brn",
    "Ext/OrdinaryApplicationModule.brn", "Ext/ExternalConnectionModule.brn"};

// Every other place the platform's export puts a module, the module's number for '#', taken in
// turn; documents' object modules take the remaining turns, as they outnumber the rest in a real
// configuration.
constexpr const char* kLayouts[] = {
    "Catalogs/Справочник#/Ext/ObjectModule.brn",
    "Catalogs/Справочник#/Ext/ManagerModule.brn",
    "Catalogs/Справочник#/Forms/ФормаЭлемента/Ext/Form/Module.brn",
    "Catalogs/Справочник#/Commands/Печать/Ext/CommandModule.brn",
    "Documents/Документ#/Ext/ManagerModule.brn",
    "Documents/Документ#/Forms/ФормаДокумента/Ext/Form/Module.brn",
    "Documents/Документ#/Commands/Провести/Ext/CommandModule.brn",
    "InformationRegisters/РегистрСведений#/Ext/RecordSetModule.brn",
    "AccumulationRegisters/РегистрНакопления#/Ext/RecordSetModule.brn",
    "AccountingRegisters/РегистрБухгалтерии#/Ext/RecordSetModule.brn",
    "CalculationRegisters/РегистрРасчета#/Ext/RecordSetModule.brn",
    "ChartsOfAccounts/ПланСчетов#/Ext/ObjectModule.brn",
    "ChartsOfCalculationTypes/ПланВидовРасчета#/Ext/ObjectModule.brn",
    "ChartsOfCharacteristicTypes/ПланВидовХарактеристик#/Ext/ObjectModule.brn",
    "BusinessProcesses/БизнесПроцесс#/Ext/ObjectModule.brn",
    "Tasks/Задача#/Ext/ManagerModule.brn",
    "ExchangePlans/ПланОбмена#/Ext/ObjectModule.brn",
    "DocumentJournals/Журнал#/Ext/ManagerModule.brn",
    "FilterCriteria/Критерий#/Ext/ManagerModule.brn",
    "Sequences/Последовательность#/Ext/RecordSetModule.brn",
    "Constants/Константа#/Ext/ValueManagerModule.brn",
    "Enums/Перечисление#/Ext/ManagerModule.brn",
    "Reports/Отчет#/Ext/ObjectModule.brn",
    "Reports/Отчет#/Forms/ФормаОтчета/Ext/Form/Module.brn",
    "DataProcessors/Обработка#/Ext/ObjectModule.brn",
    "DataProcessors/Обработка#/Forms/Форма/Ext/Form/Module.brn",
    "CommonForms/Форма#/Ext/Form/Module.brn",
    "CommonCommands/Команда#/Ext/CommandModule.brn",
    "WebServices/Сервис#/Ext/Module.brn",
    "HTTPServices/HTTPСервис#/Ext/Module.brn",
    "SettingsStorages/Хранилище#/Ext/ManagerModule.brn",
    "SettingsStorages/Хранилище#/Forms/Форма/Ext/Form/Module.brn",
};
// A cycle is the 32 layouts plus these 32 turns, 64 numbers in all, so half of the turns fall to
// documents' object modules. Adding a layout or changing this count lengthens the cycle and moves
// most later modules to other paths.
constexpr size_t kDocumentTurns = 32;

// Puts `number` in place of the first '#' of `layout`, which keeps the paths of modules that share
// a layout distinct.
std::string placed(const char* layout, size_t number) {
  std::string path = layout;
  // A byte search is enough in these UTF-8 paths: '#' is ASCII and cannot occur inside the bytes
  // of a Cyrillic letter.
  const size_t mark = path.find('#');
  return mark == std::string::npos ? path : path.replace(mark, 1, std::to_string(number));
}

}  // namespace

// The path and the text both follow from `number` alone, so repeated calls give the same module
// and callers may ask in any order.
ConfigurationModule configurationModule(size_t number) {
  std::string path;
  // The order of the tests matters: 0 is also a multiple of ten, so the two called modules come
  // first. Numbers 2 to 5 take the configuration's own modules. After that 70 is a common module,
  // 71 has turn 71 % 64 = 7 and becomes an information register's record set, and 109 has turn 45,
  // past the layouts, and becomes a document's object module.
  if (number < 2)
    path =
        "CommonModules/" + platform::utf16ToUtf8(kCorpusCommonModules[number]) + "/Ext/Module.src";
  else if (number % 10 == 0)
    path = "CommonModules/Общий" + std::to_string(number) + "/Ext/Module.src";
  else if (number < 2 + std::size(kConfigurationModules))
    path = kConfigurationModules[number - 2];
  else if (number % (std::size(kLayouts) + kDocumentTurns) < std::size(kLayouts))
    path = placed(kLayouts[number % (std::size(kLayouts) + kDocumentTurns)], number);
  else
    path = "Documents/Документ" + std::to_string(number) + "/Ext/ObjectModule.src";
  std::string text = corpusModule(number);
  // `rfind` from position 0 can match only at the very start. The procedures go in after the mark,
  // at offset 3, because a byte order mark counts as one only at the beginning of the file.
  if (number < 2 && text.rfind(kByteOrderMark, 0) == 0)
    text.insert(sizeof kByteOrderMark - 1, kCalledProcedures[number]);
  return {path, text};
}

}  // namespace bench
