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

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The configuration's own modules, once each, right after the two called common modules.
constexpr const char* kConfigurationModules[] = {
    "Ext/SessionModule.bsl", "Ext/ManagedApplicationModule.bsl",
    "Ext/OrdinaryApplicationModule.bsl", "Ext/ExternalConnectionModule.bsl"};

// Every other place the platform's export puts a module, the module's number for '#', taken in
// turn; documents' object modules take the remaining turns, as they outnumber the rest in a real
// configuration.
constexpr const char* kLayouts[] = {
    "Catalogs/Справочник#/Ext/ObjectModule.bsl",
    "Catalogs/Справочник#/Ext/ManagerModule.bsl",
    "Catalogs/Справочник#/Forms/ФормаЭлемента/Ext/Form/Module.bsl",
    "Catalogs/Справочник#/Commands/Печать/Ext/CommandModule.bsl",
    "Documents/Документ#/Ext/ManagerModule.bsl",
    "Documents/Документ#/Forms/ФормаДокумента/Ext/Form/Module.bsl",
    "Documents/Документ#/Commands/Провести/Ext/CommandModule.bsl",
    "InformationRegisters/РегистрСведений#/Ext/RecordSetModule.bsl",
    "AccumulationRegisters/РегистрНакопления#/Ext/RecordSetModule.bsl",
    "AccountingRegisters/РегистрБухгалтерии#/Ext/RecordSetModule.bsl",
    "CalculationRegisters/РегистрРасчета#/Ext/RecordSetModule.bsl",
    "ChartsOfAccounts/ПланСчетов#/Ext/ObjectModule.bsl",
    "ChartsOfCalculationTypes/ПланВидовРасчета#/Ext/ObjectModule.bsl",
    "ChartsOfCharacteristicTypes/ПланВидовХарактеристик#/Ext/ObjectModule.bsl",
    "BusinessProcesses/БизнесПроцесс#/Ext/ObjectModule.bsl",
    "Tasks/Задача#/Ext/ManagerModule.bsl",
    "ExchangePlans/ПланОбмена#/Ext/ObjectModule.bsl",
    "DocumentJournals/Журнал#/Ext/ManagerModule.bsl",
    "FilterCriteria/Критерий#/Ext/ManagerModule.bsl",
    "Sequences/Последовательность#/Ext/RecordSetModule.bsl",
    "Constants/Константа#/Ext/ValueManagerModule.bsl",
    "Enums/Перечисление#/Ext/ManagerModule.bsl",
    "Reports/Отчет#/Ext/ObjectModule.bsl",
    "Reports/Отчет#/Forms/ФормаОтчета/Ext/Form/Module.bsl",
    "DataProcessors/Обработка#/Ext/ObjectModule.bsl",
    "DataProcessors/Обработка#/Forms/Форма/Ext/Form/Module.bsl",
    "CommonForms/Форма#/Ext/Form/Module.bsl",
    "CommonCommands/Команда#/Ext/CommandModule.bsl",
    "WebServices/Сервис#/Ext/Module.bsl",
    "HTTPServices/HTTPСервис#/Ext/Module.bsl",
    "SettingsStorages/Хранилище#/Ext/ManagerModule.bsl",
    "SettingsStorages/Хранилище#/Forms/Форма/Ext/Form/Module.bsl",
};
constexpr size_t kDocumentTurns = 32;

std::string placed(const char* layout, size_t number) {
  std::string path = layout;
  const size_t mark = path.find('#');
  return mark == std::string::npos ? path : path.replace(mark, 1, std::to_string(number));
}

}  // namespace

ConfigurationModule configurationModule(size_t number) {
  std::string path;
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
  if (number < 2 && text.rfind(kByteOrderMark, 0) == 0)
    text.insert(sizeof kByteOrderMark - 1, kCalledProcedures[number]);
  return {path, text};
}

}  // namespace bench
