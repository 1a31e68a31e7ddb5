// Looking a word up in a built-in list or in one of the host's.
#include "analyzer/vocabulary.h"

#include "analyzer/language_tables.h"

namespace brenn {

// Answers word lookups by joining the shared language tables with the names the host added. A
// query for one list goes only to the sources that feed it, while listsOf asks every source and
// merges the answers into one bit set.
bool Vocabulary::contains(WordList list, const NameKey& word) const {
  switch (list) {
  case WordList::CommonModules:
    return commonModules_.contains(word);
  case WordList::GlobalFunctions:
    return globalFunctions_.contains(word);
  case WordList::SearchFunctions:
    return tables_.has(list, word) || searchFunctions_.contains(word);
  default:
    return tables_.has(list, word);
  }
}

uint64_t Vocabulary::listsOf(const NameKey& word) const {
  // The host's bits are OR-ed into the tags, so both must number lists as listBit does; a search
  // function that is both built in and added still sets one bit.
  uint64_t lists = tables_.words().tagsOf(word);
  if (commonModules_.contains(word))
    lists |= listBit(WordList::CommonModules);
  if (searchFunctions_.contains(word))
    lists |= listBit(WordList::SearchFunctions);
  if (globalFunctions_.contains(word))
    lists |= listBit(WordList::GlobalFunctions);
  return lists;
}

}  // namespace brenn
