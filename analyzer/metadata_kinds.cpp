// The metadata kinds, one row per kind.
#include "analyzer/metadata_kinds.h"

#include <iterator>

namespace brenn {
namespace {

// Keeps a constant table of metadata kinds and hands it out by pointer and count, so callers walk
// the rows in place without a copy. The rows are filled by position in the field order of
// MetadataKind: four words, the module role, then two flags. The constants in front of the table
// give names to values in the role and flag columns, which would otherwise be hard to tell apart.
constexpr bool kCollection = true;
// Stands in the last column only. Both flags are plain bools, so a row with the two swapped would
// still compile.
constexpr bool kNamesObjects = true;
// The role of the three kinds without singular words: SessionParameters, CommonTemplates and
// PictureLib.
constexpr ModuleRole kNoModules = ModuleRole::Unknown;

// The two flags are independent: Catalogs sets both, for Справочники.Товары and
// "Справочник.Товары", while Constants and Reports are collections whose singular word starts no
// object name. A row with null singular words must keep namesObjects false, since it has no word
// to start a name with. Code that reads the singular words has to expect null.
constexpr MetadataKind kKinds[] = {
    {u"CommonModules", u"ОбщиеМодули", u"CommonModule", u"ОбщийМодуль", ModuleRole::Common, false,
     false},
    {u"Interfaces", u"Интерфейсы", u"Interface", u"Интерфейс", ModuleRole::Interface, false, false},
    {u"SessionParameters", u"ПараметрыСеанса", nullptr, nullptr, kNoModules, kCollection, false},
    {u"CommonForms", u"ОбщиеФормы", u"CommonForm", u"ОбщаяФорма", ModuleRole::Object, kCollection,
     false},
    {u"CommonTemplates", u"ОбщиеМакеты", nullptr, nullptr, kNoModules, kCollection, false},
    {u"PictureLib", u"БиблиотекаКартинок", nullptr, nullptr, kNoModules, kCollection, false},
    {u"ExchangePlans", u"ПланыОбмена", u"ExchangePlan", u"ПланОбмена", ModuleRole::Object,
     kCollection, kNamesObjects},
    {u"FilterCriteria", u"КритерииОтбора", u"FilterCriterion", u"КритерийОтбора",
     ModuleRole::Object, kCollection, kNamesObjects},
    {u"Constants", u"Константы", u"Constant", u"Константа", ModuleRole::Object, kCollection, false},
    {u"Catalogs", u"Справочники", u"Catalog", u"Справочник", ModuleRole::Object, kCollection,
     kNamesObjects},
    {u"Documents", u"Документы", u"Document", u"Документ", ModuleRole::Object, kCollection,
     kNamesObjects},
    {u"Sequences", u"Последовательности", u"Sequence", u"Последовательность", ModuleRole::Object,
     kCollection, kNamesObjects},
    {u"DocumentJournals", u"ЖурналыДокументов", u"DocumentJournal", u"ЖурналДокументов",
     ModuleRole::Object, kCollection, kNamesObjects},
    {u"Enums", u"Перечисления", u"Enum", u"Перечисление", ModuleRole::Object, kCollection,
     kNamesObjects},
    {u"Reports", u"Отчеты", u"Report", u"Отчет", ModuleRole::Object, kCollection, false},
    {u"DataProcessors", u"Обработки", u"DataProcessor", u"Обработка", ModuleRole::Object,
     kCollection, false},
    {u"ChartsOfCharacteristicTypes", u"ПланыВидовХарактеристик", u"ChartOfCharacteristicTypes",
     u"ПланВидовХарактеристик", ModuleRole::Object, kCollection, kNamesObjects},
    {u"ChartsOfAccounts", u"ПланыСчетов", u"ChartOfAccounts", u"ПланСчетов", ModuleRole::Object,
     kCollection, kNamesObjects},
    {u"ChartsOfCalculationTypes", u"ПланыВидовРасчета", u"ChartOfCalculationTypes",
     u"ПланВидовРасчета", ModuleRole::Object, kCollection, kNamesObjects},
    {u"InformationRegisters", u"РегистрыСведений", u"InformationRegister", u"РегистрСведений",
     ModuleRole::Object, kCollection, kNamesObjects},
    {u"AccumulationRegisters", u"РегистрыНакопления", u"AccumulationRegister", u"РегистрНакопления",
     ModuleRole::Object, kCollection, kNamesObjects},
    {u"AccountingRegisters", u"РегистрыБухгалтерии", u"AccountingRegister", u"РегистрБухгалтерии",
     ModuleRole::Object, kCollection, kNamesObjects},
    {u"CalculationRegisters", u"РегистрыРасчета", u"CalculationRegister", u"РегистрРасчета",
     ModuleRole::Object, kCollection, kNamesObjects},
    {u"BusinessProcesses", u"БизнесПроцессы", u"BusinessProcess", u"БизнесПроцесс",
     ModuleRole::Object, kCollection, kNamesObjects},
    {u"Tasks", u"Задачи", u"Task", u"Задача", ModuleRole::Object, kCollection, kNamesObjects},
    {u"CommonCommands", u"ОбщиеКоманды", u"CommonCommand", u"ОбщаяКоманда", ModuleRole::Object,
     false, false},
    {u"WebServices", u"WebСервисы", u"WebService", u"WebСервис", ModuleRole::Object, false, false},
    {u"HTTPServices", u"HTTPСервисы", u"HTTPService", u"HTTPСервис", ModuleRole::Object, false,
     false},
    // The language names the settings storages' managers too (ХранилищаНастроек.Имя), but the
    // analyzer has never filed calls through it, and the per-file reports keep their calls.
    {u"SettingsStorages", u"ХранилищаНастроек", u"SettingsStorage", u"ХранилищеНастроек",
     ModuleRole::Object, false, false},
};

}  // namespace

// The rows have static storage, so the pointer stays valid for the whole run and the caller frees
// nothing.
const MetadataKind* metadataKinds(size_t& count) {
  // Taken from the array itself, so a new row is counted without a second place to update.
  count = std::size(kKinds);
  return kKinds;
}

}  // namespace brenn
