// The kind and module words, one row per kind.
#include "configuration/sources/module_kinds.h"

#include <iterator>
#include <unordered_map>

#include "platform/letters.h"

namespace brenn::configuration {
namespace {

// The plural words of every kind but the common modules and the interfaces are the manager
// collections of the analyzer's language tables; module_kinds_test holds the two together.
constexpr ModuleKind kKinds[] = {
    {u"CommonModules", u"ОбщиеМодули", u"CommonModule", u"ОбщийМодуль", ModuleRole::Common},
    {u"Interfaces", u"Интерфейсы", u"Interface", u"Интерфейс", ModuleRole::Interface},
    {u"CommonForms", u"ОбщиеФормы", u"CommonForm", u"ОбщаяФорма", ModuleRole::Object},
    {u"ExchangePlans", u"ПланыОбмена", u"ExchangePlan", u"ПланОбмена", ModuleRole::Object},
    {u"FilterCriteria", u"КритерииОтбора", u"FilterCriterion", u"КритерийОтбора",
     ModuleRole::Object},
    {u"Constants", u"Константы", u"Constant", u"Константа", ModuleRole::Object},
    {u"Catalogs", u"Справочники", u"Catalog", u"Справочник", ModuleRole::Object},
    {u"Documents", u"Документы", u"Document", u"Документ", ModuleRole::Object},
    {u"Sequences", u"Последовательности", u"Sequence", u"Последовательность", ModuleRole::Object},
    {u"DocumentJournals", u"ЖурналыДокументов", u"DocumentJournal", u"ЖурналДокументов",
     ModuleRole::Object},
    {u"Enums", u"Перечисления", u"Enum", u"Перечисление", ModuleRole::Object},
    {u"Reports", u"Отчеты", u"Report", u"Отчет", ModuleRole::Object},
    {u"DataProcessors", u"Обработки", u"DataProcessor", u"Обработка", ModuleRole::Object},
    {u"ChartsOfCharacteristicTypes", u"ПланыВидовХарактеристик", u"ChartOfCharacteristicTypes",
     u"ПланВидовХарактеристик", ModuleRole::Object},
    {u"ChartsOfAccounts", u"ПланыСчетов", u"ChartOfAccounts", u"ПланСчетов", ModuleRole::Object},
    {u"ChartsOfCalculationTypes", u"ПланыВидовРасчета", u"ChartOfCalculationTypes",
     u"ПланВидовРасчета", ModuleRole::Object},
    {u"InformationRegisters", u"РегистрыСведений", u"InformationRegister", u"РегистрСведений",
     ModuleRole::Object},
    {u"AccumulationRegisters", u"РегистрыНакопления", u"AccumulationRegister", u"РегистрНакопления",
     ModuleRole::Object},
    {u"AccountingRegisters", u"РегистрыБухгалтерии", u"AccountingRegister", u"РегистрБухгалтерии",
     ModuleRole::Object},
    {u"CalculationRegisters", u"РегистрыРасчета", u"CalculationRegister", u"РегистрРасчета",
     ModuleRole::Object},
    {u"BusinessProcesses", u"БизнесПроцессы", u"BusinessProcess", u"БизнесПроцесс",
     ModuleRole::Object},
    {u"Tasks", u"Задачи", u"Task", u"Задача", ModuleRole::Object},
};

struct ModuleWord {
  const char16_t* english;
  const char16_t* russian;
};

constexpr ModuleWord kModuleWords[] = {
    {u"Module", u"Модуль"},
    {u"ObjectModule", u"МодульОбъекта"},
    {u"ManagerModule", u"МодульМенеджера"},
    {u"RecordSetModule", u"МодульНабораЗаписей"},
    {u"ValueManagerModule", u"МодульМенеджераЗначения"},
    {u"CommandModule", u"МодульКоманды"},
};

}  // namespace

bool sameName(TextView a, TextView b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && platform::upperUnit(a[i]) != platform::upperUnit(b[i]))
      return false;
  }
  return true;
}

uint32_t caselessHash(TextView name, uint32_t seed) {
  // FNV-1a over the upper-cased units.
  uint32_t hash = 2166136261u ^ seed;
  for (char16_t unit : name)
    hash = (hash ^ platform::upperUnit(unit)) * 16777619u;
  return hash;
}

const ModuleKind* findModuleKind(TextView word) {
  // Every word of every kind; each manager call looks its collection word up.
  using WordIndex = std::unordered_map<TextView, const ModuleKind*, CaselessHash, CaselessEqual>;
  static const WordIndex kByWord = [] {
    WordIndex byWord;
    for (const ModuleKind& kind : kKinds) {
      for (TextView candidate :
           {kind.englishPlural, kind.russianPlural, kind.englishSingular, kind.russianSingular})
        byWord.emplace(candidate, &kind);
    }
    return byWord;
  }();
  const auto found = kByWord.find(word);
  return found == kByWord.end() ? nullptr : found->second;
}

const ModuleKind* kindByPlural(TextView plural) {
  for (const ModuleKind& kind : kKinds) {
    if (plural == kind.englishPlural)
      return &kind;
  }
  return nullptr;
}

const ModuleKind* moduleKinds(size_t& count) {
  count = std::size(kKinds);
  return kKinds;
}

Text canonicalModuleWord(TextView word) {
  for (const ModuleWord& row : kModuleWords) {
    if (sameName(word, row.english) || sameName(word, row.russian))
      return row.english;
  }
  return Text();
}

}  // namespace brenn::configuration
