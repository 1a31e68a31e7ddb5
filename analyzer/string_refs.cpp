// Metadata references of the form Kind.Name[.Part] written inside string literals, above
// all in query texts.
#include "analyzer/string_refs.h"

#include <algorithm>
#include <cstdint>

#include "analyzer/char_classes.h"
#include "analyzer/language_tables.h"
#include "analyzer/lexer.h"
#include "analyzer/module_model.h"
#include "analyzer/name_hash.h"
#include "analyzer/unit_search.h"
#include "platform/letters.h"

namespace brenn {

namespace {

constexpr uint64_t maskOf(const char* characters) {
  uint64_t mask = 0;
  for (; *characters; ++characters)
    mask |= uint64_t{1} << *characters;
  return mask;
}

// Every separator but "|" lies below 64, so one word of bits tests them.
constexpr uint64_t kSeparatorsBelow64 = maskOf("\t\n\r \"(),;=<>/+-*");

// Characters that end a word inside a literal: white space, quotes, brackets and the
// operators of queries and expressions. ".", "[", "]", ":" and "&" stay inside words.
bool separatesWords(char16_t c) { return c < 64 ? (kSeparatorsBelow64 >> c) & 1 : c == u'|'; }

// True when the part of `word` from `begin` to `end` is a correct name.
bool isNamePart(TextView word, size_t begin, size_t end) {
  return end > begin && isCorrectName(word.substr(begin, end - begin));
}

// reference := kind "." name ["." part], where part is no empty-reference word
// The reference a word starts with, or an empty view.
TextView referenceIn(const LanguageTables& tables, TextView word) {
  size_t firstDot = word.find(u'.', 1);
  if (firstDot == TextView::npos ||
      !tables.has(WordList::MetadataKinds, word.substr(0, firstDot))) {
    return {};
  }
  size_t secondDot = std::min(word.find(u'.', firstDot + 1), word.size());
  if (!isNamePart(word, firstDot + 1, secondDot))
    return {};
  if (secondDot == word.size())
    return word;
  size_t thirdDot = std::min(word.find(u'.', secondDot + 1), word.size());
  if (isNamePart(word, secondDot + 1, thirdDot) &&
      !tables.has(WordList::EmptyRef, word.substr(secondDot + 1, thirdDot - secondDot - 1))) {
    return word.substr(0, thirdDot);
  }
  return word.substr(0, secondDot);
}

}  // namespace

void StringReferenceFinder::takeThrough(int32_t last) {
  const std::vector<int32_t>& literals = lexer_.stringLiterals();
  const Lexem* const lexems = lexer_.lexems().begin();
  for (; taken_ < literals.size() && literals[taken_] <= last; ++taken_) {
    const int32_t k = literals[taken_];
    take(k, lexems[k]);
  }
}

void StringReferenceFinder::take(int32_t k, const Lexem& lexem) {
  const TextView literal = lexer_.textOf(lexem);
  forgetReferences();
  // Only a word with a dot can hold a reference: the scan goes from dot to dot and reads the
  // word around each, which it passes whole.
  for (size_t at = 0; at < literal.size();) {
    const size_t dot = findUnit(literal, at, u'.');
    if (dot == TextView::npos)
      break;
    size_t begin = dot;
    while (begin > at && !separatesWords(literal[begin - 1])) {
      --begin;
    }
    size_t end = dot + 1;
    while (end < literal.size() && !separatesWords(literal[end])) {
      ++end;
    }
    const TextView reference = referenceIn(tables_, literal.substr(begin, end - begin));
    if (!reference.empty() && isFirstOf(reference))
      model_.strings.push_back({k, lexem.line, Text(reference)});
    at = end;
  }
}

bool StringReferenceFinder::isFirstOf(TextView reference) {
  const size_t at = uppers_.size();
  NameHash hashing;
  for (char16_t unit : reference) {
    const char16_t upper = platform::upperUnit(unit);
    uppers_.push_back(upper);
    hashing.add(upper);
  }
  const uint32_t hash = hashing.value();
  if (2 * (seen_.size() + 1) > slots_.size())
    growSlots();
  const TextView upper = TextView(uppers_).substr(at);
  const size_t mask = slots_.size() - 1;
  size_t slot = hash & mask;
  for (; slots_[slot] >= 0; slot = (slot + 1) & mask) {
    const Seen& other = seen_[slots_[slot]];
    if (other.hash == hash && TextView(uppers_).substr(other.at, other.length) == upper) {
      uppers_.resize(at);
      return false;
    }
  }
  slots_[slot] = static_cast<int32_t>(seen_.size());
  seen_.push_back({static_cast<uint32_t>(at), static_cast<uint32_t>(upper.size()), hash,
                   static_cast<uint32_t>(slot)});
  return true;
}

void StringReferenceFinder::forgetReferences() {
  for (const Seen& seen : seen_)
    slots_[seen.slot] = -1;
  seen_.clear();
  uppers_.clear();
}

void StringReferenceFinder::growSlots() {
  slots_.assign(std::max<size_t>(16, 2 * slots_.size()), -1);
  const size_t mask = slots_.size() - 1;
  for (size_t i = 0; i < seen_.size(); ++i) {
    size_t slot = seen_[i].hash & mask;
    while (slots_[slot] >= 0)
      slot = (slot + 1) & mask;
    slots_[slot] = static_cast<int32_t>(i);
    seen_[i].slot = static_cast<uint32_t>(slot);
  }
}

void StringReferenceFinder::finish() { takeThrough(lexer_.count()); }

void findStringReferences(const Lexer& lexer, const LanguageTables& tables, ModuleModel& model) {
  StringReferenceFinder(lexer, tables, model).finish();
}

}  // namespace brenn
