// Looking a word up in a built-in list or in one of the host's.
#include "analyzer/vocabulary.h"

#include "analyzer/language_tables.h"

namespace brenn {

bool Vocabulary::contains(WordList list, const NameKey& word) const {
  switch (list) {
  case WordList::CommonModules:
    return commonModules_.contains(word);
  case WordList::GlobalFunctions:
    return globalFunctions_.contains(word);
  case WordList::SearchFunctions:
    return tables_.words(list).contains(word) || searchFunctions_.contains(word);
  default:
    return tables_.words(list).contains(word);
  }
}

}  // namespace brenn
