// The kinds with modules indexed by their words, and the module words, one row per word.
#include "configuration/sources/module_kinds.h"

#include <unordered_map>

namespace brenn::configuration {
namespace {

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

const ModuleKind* findModuleKind(TextView word) {
  // Every word of every kind with modules; each manager call looks its collection word up.
  using WordIndex = std::unordered_map<TextView, const ModuleKind*, CaselessHash, CaselessEqual>;
  static const WordIndex kByWord = [] {
    WordIndex byWord;
    size_t count = 0;
    const ModuleKind* kinds = metadataKinds(count);
    for (const ModuleKind* kind = kinds; kind != kinds + count; ++kind) {
      if (kind->role == ModuleRole::Unknown)
        continue;
      for (TextView candidate :
           {kind->englishPlural, kind->russianPlural, kind->englishSingular, kind->russianSingular})
        byWord.emplace(candidate, kind);
    }
    return byWord;
  }();
  const auto found = kByWord.find(word);
  return found == kByWord.end() ? nullptr : found->second;
}

Text canonicalModuleWord(TextView word) {
  for (const ModuleWord& row : kModuleWords) {
    if (sameName(word, row.english) || sameName(word, row.russian))
      return row.english;
  }
  return Text();
}

}  // namespace brenn::configuration
