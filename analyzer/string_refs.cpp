// Metadata references of the form Kind.Name[.Part] written inside string literals, above
// all in query texts.
#include "analyzer/string_refs.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "analyzer/char_classes.h"
#include "analyzer/language_tables.h"
#include "analyzer/lexer.h"
#include "analyzer/module_model.h"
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

class ReferenceScanner {
 public:
  explicit ReferenceScanner(const LanguageTables& tables) : tables_(tables) {}

  // The distinct references of one literal, in the order they are written.
  std::vector<Text> scan(TextView literal) const;

 private:
  // The reference a word starts with, or an empty view.
  TextView referenceIn(TextView word) const;
  // True when the part of `word` from `begin` to `end` is a correct name.
  static bool isNamePart(TextView word, size_t begin, size_t end) {
    return end > begin && isCorrectName(word.substr(begin, end - begin));
  }

  const LanguageTables& tables_;
};

std::vector<Text> ReferenceScanner::scan(TextView literal) const {
  std::vector<Text> references;
  // The upper-cased references side by side in one buffer: references are parts of distinct
  // words, so together they are no longer than the literal, and the buffer, reserved at the
  // first reference, never regrows under the views the set keeps.
  Text uppers;
  std::unordered_set<TextView> seen;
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
    TextView reference = referenceIn(literal.substr(begin, end - begin));
    if (!reference.empty()) {
      uppers.reserve(literal.size());
      const size_t start = uppers.size();
      for (char16_t unit : reference)
        uppers.push_back(platform::upperUnit(unit));
      if (seen.insert(TextView(uppers).substr(start)).second)
        references.emplace_back(reference);
      else
        uppers.resize(start);
    }
    at = end;
  }
  return references;
}

// reference := kind "." name ["." part], where part is no empty-reference word
TextView ReferenceScanner::referenceIn(TextView word) const {
  size_t firstDot = word.find(u'.', 1);
  if (firstDot == TextView::npos ||
      !tables_.has(WordList::MetadataKinds, word.substr(0, firstDot))) {
    return {};
  }
  size_t secondDot = std::min(word.find(u'.', firstDot + 1), word.size());
  if (!isNamePart(word, firstDot + 1, secondDot))
    return {};
  if (secondDot == word.size())
    return word;
  size_t thirdDot = std::min(word.find(u'.', secondDot + 1), word.size());
  if (isNamePart(word, secondDot + 1, thirdDot) &&
      !tables_.has(WordList::EmptyRef, word.substr(secondDot + 1, thirdDot - secondDot - 1))) {
    return word.substr(0, thirdDot);
  }
  return word.substr(0, secondDot);
}

}  // namespace

void StringReferenceFinder::takeThrough(int32_t last) {
  const ReferenceScanner scanner(tables_);
  const std::vector<int32_t>& literals = lexer_.stringLiterals();
  const Lexem* const lexems = lexer_.lexems().begin();
  for (; taken_ < literals.size() && literals[taken_] <= last; ++taken_) {
    const int32_t k = literals[taken_];
    const Lexem& lexem = lexems[k];
    for (Text& reference : scanner.scan(lexer_.textOf(lexem))) {
      model_.strings.push_back({k, lexem.line, std::move(reference)});
    }
  }
}

void StringReferenceFinder::finish() { takeThrough(lexer_.count()); }

void findStringReferences(const Lexer& lexer, const LanguageTables& tables, ModuleModel& model) {
  StringReferenceFinder(lexer, tables, model).finish();
}

}  // namespace brenn
