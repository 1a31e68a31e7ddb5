// The kinds with modules indexed by their words, and the module words, one row per word.
#include "configuration/sources/module_kinds.h"

#include <unordered_map>

namespace brenn::configuration {
namespace {

// Two lookups turn a word from a path into a table row: findModuleKind through a hash index built
// over metadataKinds, findModuleWord by scanning this short table. Either takes English or Russian
// and gives null for an unknown word. The configuration's own kind stays outside the index and is
// handed out by configurationKind.
constexpr ModuleWord kModuleWords[] = {
    {u"Module", u"Модуль", ModulePlace::Own},
    {u"CommandModule", u"МодульКоманды", ModulePlace::Own},
    {u"ObjectModule", u"МодульОбъекта", ModulePlace::Object},
    {u"ManagerModule", u"МодульМенеджера", ModulePlace::Object},
    {u"RecordSetModule", u"МодульНабораЗаписей", ModulePlace::Object},
    {u"ValueManagerModule", u"МодульМенеджераЗначения", ModulePlace::Object},
    {u"SessionModule", u"МодульСеанса", ModulePlace::Configuration},
    {u"ManagedApplicationModule", u"МодульУправляемогоПриложения", ModulePlace::Configuration},
    {u"OrdinaryApplicationModule", u"МодульОбычногоПриложения", ModulePlace::Configuration},
    {u"ExternalConnectionModule", u"МодульВнешнегоСоединения", ModulePlace::Configuration},
};

// Its role would pass the index's filter, but the null words could not be made into text views, so
// it must not be added to the indexed kinds.
constexpr ModuleKind kConfiguration = {u"Configuration",   u"Конфигурация", nullptr, nullptr,
                                       ModuleRole::Object, false,           false};

}  // namespace

const ModuleKind* findModuleKind(TextView word) {
  // Every word of every kind with modules; each manager call looks its collection word up.
  using WordIndex = std::unordered_map<TextView, const ModuleKind*, CaselessHash, CaselessEqual>;
  // Built once, on the first call, which the language makes safe across threads. The index holds
  // views and pointers, so the table behind metadataKinds must outlive it.
  static const WordIndex kByWord = [] {
    WordIndex byWord;
    size_t count = 0;
    const ModuleKind* kinds = metadataKinds(count);
    for (const ModuleKind* kind = kinds; kind != kinds + count; ++kind) {
      if (kind->role == ModuleRole::Unknown)
        continue;
      // emplace keeps an existing entry, so a word shared by two kinds would stay with the earlier
      // one.
      for (TextView candidate :
           {kind->englishPlural, kind->russianPlural, kind->englishSingular, kind->russianSingular})
        byWord.emplace(candidate, kind);
    }
    return byWord;
  }();
  const auto found = kByWord.find(word);
  return found == kByWord.end() ? nullptr : found->second;
}

const ModuleWord* findModuleWord(TextView word) {
  for (const ModuleWord& row : kModuleWords) {
    if (sameName(word, row.english) || sameName(word, row.russian))
      return &row;
  }
  return nullptr;
}

const ModuleKind& configurationKind() { return kConfiguration; }

}  // namespace brenn::configuration
