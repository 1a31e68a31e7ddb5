// The call finder: one walk over the lexems that records calls and metadata references and
// checks the nesting of loops.
#include "analyzer/call_finder.h"

#include <memory>
#include <optional>
#include <utility>

#include "analyzer/language_tables.h"
#include "analyzer/lexer.h"
#include "analyzer/module_model.h"
#include "analyzer/string_refs.h"

namespace brenn {

namespace {

constexpr int32_t kNoArguments = -1;
// How many lexems ahead of its walk the finder asks for the text.
constexpr int32_t kTextAhead = 32;
// How many definitions ahead the finder asks for the name while it files the names.
constexpr size_t kNamesAhead = 8;

constexpr char16_t kUnclosedArguments[] =
    u"Не удалось найти закрывающую скобку для вызова в строке %d %s";
constexpr char16_t kLoopEndWithoutStart[] =
    u"В строке %d встретилось окончание цикла для которого не было найдено начало";
constexpr char16_t kLoopNotClosed[] = u"Не найдено завершение цикла в конце модуля";
constexpr char16_t kCommonModuleWithoutBracket[] =
    u"В строке %d не найдена открывающая скобка после имени функции общего модуля %s";

// What follows the pattern in each rule.
enum class Tail : uint8_t {
  // The match is the whole record.
  None,
  // module "." function ["(" arguments ")"]; without the bracket it is kept with a warning.
  ModuleArguments,
  // collection "." object ["." method ["(" arguments ")"]]
  ManagerMethod,
};

// One pattern the finder tries on a word, and the record a match makes.
struct CallRule {
  PatternName pattern;
  int32_t type;
  // The element whose lexem ends the record; -1 for the word itself.
  int32_t last;
  // The element whose lexem opens the argument list; -1 for none.
  int32_t open;
  Tail tail;
};

// The first rule that matches decides.
constexpr CallRule kCallRules[] = {
    {PatternName::RootByString, kMetadataReference, kRootByStringLiteral, -1, Tail::None},
    {PatternName::RootByName, kMetadataReference, kRootByNameFollower, -1, Tail::None},
    {PatternName::SearchedCall, kSearchFunctionCall, -1, kSearchedCallBracket, Tail::None},
    {PatternName::CommonModuleCall, kCommonModuleCall, kCommonModuleFunction, -1,
     Tail::ModuleArguments},
    {PatternName::Recalculation, kManagerReference, kRecalculationFollower, -1, Tail::None},
    {PatternName::CollectionObject, kManagerReference, kCollectionObjectName, -1,
     Tail::ManagerMethod},
};

class CallFinder {
 public:
  CallFinder(const Lexer& lexer, const Vocabulary& vocabulary, ModuleModel& model,
             StringReferenceFinder& strings)
      : model_(model),
        lexer_(lexer),
        vocabulary_(vocabulary),
        tables_(vocabulary.tables()),
        loopWords_(tables_, listBit(WordList::LoopStarts) | listBit(WordList::LoopEnds)),
        count_(lexer_.count()),
        source_(lexer_.sharedText()),
        strings_(strings) {
    for (const CallRule& rule : kCallRules)
      ruleStartLists_ |= tables_.pattern(rule.pattern).startLists();
  }

  bool run();

 private:
  // Applies the first rule that fits the word at i; false only on an argument list that
  // cannot be closed in a call whose failure ends the pass.
  bool visitWord(int32_t i, const Lexem& lexem);
  bool visitLoopWord(const Lexem& lexem, const NameKey& word);
  // Records the call a rule's match describes.
  bool recordMatch(const CallRule& rule, const PatternMatch& match, int32_t i);
  // The "(" after a common-module function, or none with a warning.
  int32_t moduleArguments(int32_t function, int32_t i, const Text& name);
  // Extends a manager reference by a method after "." and its arguments, if any.
  void managerMethod(int32_t follower, Text& name, int32_t& last, int32_t& open);
  void visitNamedCall(int32_t i, const NameKey& word, uint64_t lists);

  // Records one call; false when its argument list does not end in ")" at its depth.
  bool recordCall(int32_t type, Text name, int32_t first, int32_t last, int32_t open);
  // Appends the argument texts from the "(" at `open`; `last` becomes the closing ")".
  bool readArguments(int32_t open, std::vector<SourceText>& parameters, int32_t& last);
  // Room for as many arguments as the list from the "(" at `open` holds, counted along the links
  // first: a list of any length is then stored without regrowth, which would hold the old and the
  // new room at once.
  void reserveArguments(int32_t open, std::vector<SourceText>& parameters) const;
  // The source from the first to the last lexem of from..to that is not a comment.
  SourceText argumentText(int32_t from, int32_t to);
  // The value is used when an operator follows the call, or one precedes it.
  bool valueIsUsed(int32_t first, int32_t last) const;
  // The definition from whose keyword to whose closing word lexem i lies, or -1; asked about
  // lexems in their order.
  int32_t definitionAt(int32_t i);
  static bool isDelimiter(const Lexem& lexem, char16_t symbol) { return lexem.delimiter == symbol; }
  bool isDelimiterAt(int32_t i, char16_t symbol) const {
    const Lexem* lexem = lexer_.lexemAt(i);
    return lexem && isDelimiter(*lexem, symbol);
  }
  bool opensArguments(int32_t i) const { return isDelimiterAt(i, u'('); }

  ModuleModel& model_;
  const Lexer& lexer_;
  const Vocabulary& vocabulary_;
  const LanguageTables& tables_;
  // The words that open and close loops, asked about together.
  const ListGroup loopWords_;
  const int32_t count_;
  // The loaded module text, which the arguments quote without copying; it lives on after
  // ParseFile while a call record holds it.
  std::shared_ptr<const Text> source_;
  // Takes each literal the walk meets.
  StringReferenceFinder& strings_;
  // The lists some rule's pattern begins with: a word in none of them matches no rule.
  uint64_t ruleStartLists_ = 0;
  // The names of the module's own definitions.
  NameList ownFunctions_;
  // How many loops enclose the current lexem.
  uint32_t loopDepth_ = 0;
  // How many definitions begin at or before the lexem definitionAt was asked about last.
  size_t definitionsBefore_ = 0;
};

bool CallFinder::run() {
  const std::vector<FunctionInfo>& functions = model_.functions;
  ownFunctions_.reserve(functions.size());
  for (size_t k = 0; k < functions.size(); ++k) {
    // Each name lies in storage of its own, which the walk of a large module left long ago.
    if (k + kNamesAhead < functions.size())
      __builtin_prefetch(functions[k + kNamesAhead].name.data());
    ownFunctions_.add(functions[k].name);
  }
  const LexemRange<const Lexem> lexems = lexer_.lexems();
  for (int32_t i = 0; i < count_; ++i) {
    const Lexem& lexem = lexems.first[i];
    // The walk reads the text of the literals and of some words, which a module larger than the
    // cache no longer holds there: asked for ahead, whatever the lexem, it is there in time.
    if (i + kTextAhead < count_)
      __builtin_prefetch(lexer_.moduleText().data() + lexems.first[i + kTextAhead].begin);
    if (lexem.kind != LexemKind::Word) {
      if (lexem.kind == LexemKind::StringLiteral)
        strings_.takeThrough(i);
      continue;
    }
    // A word after "." is a member of something else; only the "." itself hides it, so a
    // comment in between does not.
    if (lexem.declaredName || (i > 0 && isDelimiter(lexems.first[i - 1], u'.')))
      continue;
    if (!visitWord(i, lexem)) {
      return false;
    }
  }
  if (loopDepth_ > 0) {
    model_.addWarning(kLoopNotClosed);
  }
  return true;
}

bool CallFinder::visitWord(int32_t i, const Lexem& lexem) {
  const NameKey word(lexer_.textOf(lexem));
  if (visitLoopWord(lexem, word)) {
    return true;
  }
  // Every rule and every named call go on with "." or "(", so most words need no look-up;
  // the rest look the same word up in lists of their own, and one look-up answers for all.
  const Lexem* next = lexer_.lexemAt(lexer_.nextSignificant(i, count_));
  if (!next ||
      (next->delimiter != kPatternFollowers[0] && next->delimiter != kPatternFollowers[1])) {
    return true;
  }
  const uint64_t lists = vocabulary_.listsOf(word);
  if (lists & ruleStartLists_) {
    for (const CallRule& rule : kCallRules) {
      const CallPattern& pattern = tables_.pattern(rule.pattern);
      if (!pattern.mayStartWith(lists)) {
        continue;
      }
      const std::optional<PatternMatch> match = pattern.matches(lexer_, i, word, vocabulary_);
      if (match) {
        return recordMatch(rule, *match, i);
      }
    }
  }
  visitNamedCall(i, word, lists);
  return true;
}

// loop start word | loop end word; true when the lexem was one of them.
bool CallFinder::visitLoopWord(const Lexem& lexem, const NameKey& word) {
  const uint64_t lists = loopWords_.listsOf(word, lexem.firstSlot);
  if (lists & listBit(WordList::LoopStarts)) {
    ++loopDepth_;
    return true;
  }
  if (!(lists & listBit(WordList::LoopEnds))) {
    return false;
  }
  if (loopDepth_ > 0) {
    --loopDepth_;
  } else {
    model_.addWarningAt(lexer_.positionOf(lexem), kLoopEndWithoutStart, lexem.line);
  }
  return true;
}

bool CallFinder::recordMatch(const CallRule& rule, const PatternMatch& match, int32_t i) {
  Text name = match.text(lexer_);
  int32_t last = rule.last >= 0 ? match.lexem(rule.last) : i;
  int32_t open = rule.open >= 0 ? match.lexem(rule.open) : kNoArguments;
  switch (rule.tail) {
  case Tail::None:
    break;
  case Tail::ModuleArguments:
    open = moduleArguments(last, i, name);
    break;
  case Tail::ManagerMethod:
    managerMethod(match.lexem(kCollectionObjectFollower), name, last, open);
    break;
  }
  return recordCall(rule.type, std::move(name), i, last, open);
}

int32_t CallFinder::moduleArguments(int32_t function, int32_t i, const Text& name) {
  const int32_t open = lexer_.nextSignificant(function, count_);
  if (opensArguments(open)) {
    return open;
  }
  model_.addWarningAt(lexer_.positionOf(i), kCommonModuleWithoutBracket, lexer_.lineOf(i), name);
  return kNoArguments;
}

void CallFinder::managerMethod(int32_t follower, Text& name, int32_t& last, int32_t& open) {
  if (!lexer_.isDotAt(follower)) {
    return;
  }
  const int32_t method = lexer_.nextSignificant(follower, count_);
  const Lexem* lexem = lexer_.lexemAt(method);
  if (lexem && lexem->kind == LexemKind::Word) {
    name.append(u".").append(lexer_.textOf(*lexem));
    last = method;
    const int32_t next = lexer_.nextSignificant(method, count_);
    open = opensArguments(next) ? next : kNoArguments;
  }
}

// global or own function "(" arguments ")"; a broken argument list loses only this call.
void CallFinder::visitNamedCall(int32_t i, const NameKey& word, uint64_t lists) {
  int32_t type = kGlobalFunctionCall;
  if (!(lists & listBit(WordList::GlobalFunctions))) {
    if (!ownFunctions_.contains(word)) {
      return;
    }
    type = kOwnFunctionCall;
  }
  const int32_t open = lexer_.nextSignificant(i, count_);
  if (opensArguments(open)) {
    recordCall(type, Text(word.name()), i, i, open);
  }
}

bool CallFinder::recordCall(int32_t type, Text name, int32_t first, int32_t last, int32_t open) {
  CallInfo call;
  call.type = type;
  call.cycle = static_cast<int32_t>(loopDepth_);
  call.lexem = first;
  call.line = lexer_.lineOf(first);
  call.column = lexer_.unitColumnOf(first);
  call.definition = definitionAt(first);
  if (open != kNoArguments) {
    call.asFunction = true;
    if (!readArguments(open, call.parameters, last)) {
      return model_.errorText.failAt(lexer_.positionOf(first), kUnclosedArguments, call.line, name);
    }
  }
  const bool namedCall =
      type == kSearchFunctionCall || type == kOwnFunctionCall || type == kGlobalFunctionCall;
  if (namedCall && !call.asFunction) {
    return true;
  }
  call.name = std::move(name);
  call.needResult = valueIsUsed(first, last);
  model_.calls.push_back(std::move(call));
  return true;
}

bool CallFinder::readArguments(int32_t open, std::vector<SourceText>& parameters, int32_t& last) {
  // The depth links lead from "(" and each "," straight to the next "," or the closing
  // bracket of the same list, so commas of nested lists never split an argument.
  reserveArguments(open, parameters);
  for (int32_t at = open;;) {
    const Lexem* lexem = lexer_.lexemAt(at);
    const int32_t next = lexem ? lexem->nextAtDepth : -1;
    const bool comma = isDelimiterAt(next, u',');
    if (!comma && !isDelimiterAt(next, u')')) {
      return false;
    }
    SourceText text = argumentText(at + 1, next - 1);
    // "F()" has no argument, while "F(,)" and "F(a,)" have two.
    if (comma || at != open || !text.empty())
      parameters.push_back(std::move(text));
    if (!comma) {
      last = next;
      return true;
    }
    at = next;
  }
}

void CallFinder::reserveArguments(int32_t open, std::vector<SourceText>& parameters) const {
  const int32_t first = lexer_.lexemAt(open)->nextAtDepth;
  // "F()" has none; otherwise one more than the commas on the list's own level.
  if (first == open + 1 && !isDelimiterAt(first, u','))
    return;
  size_t count = 1;
  for (int32_t at = first; isDelimiterAt(at, u','); at = lexer_.lexemAt(at)->nextAtDepth)
    ++count;
  parameters.reserve(count);
}

SourceText CallFinder::argumentText(int32_t from, int32_t to) {
  while (from <= to && lexer_.lexemAt(from)->kind == LexemKind::Comment) {
    ++from;
  }
  while (to > from && lexer_.lexemAt(to)->kind == LexemKind::Comment) {
    --to;
  }
  if (from > to) {
    return SourceText();
  }
  const int32_t begin = lexer_.lexemAt(from)->begin;
  return SourceText(source_, begin, lexer_.lexemAt(to)->end - begin);
}

bool CallFinder::valueIsUsed(int32_t first, int32_t last) const {
  const Lexem* after = lexer_.lexemAt(lexer_.nextSignificant(last, count_));
  if (after && tables_.followsExpression(lexer_, *after)) {
    return true;
  }
  int32_t before = first - 1;
  while (before >= 0 && lexer_.lexemAt(before)->kind == LexemKind::Comment) {
    --before;
  }
  return before >= 0 && tables_.precedesExpression(lexer_, *lexer_.lexemAt(before));
}

int32_t CallFinder::definitionAt(int32_t i) {
  // The definitions follow one another in the order of their lexems, and the walk asks about
  // its lexems in order too: the count goes on from the lexem asked about last.
  const std::vector<FunctionInfo>& functions = model_.functions;
  while (definitionsBefore_ < functions.size() && functions[definitionsBefore_].lexemStart <= i)
    ++definitionsBefore_;
  if (definitionsBefore_ == 0 || functions[definitionsBefore_ - 1].lexemFinish < i) {
    return -1;
  }
  return static_cast<int32_t>(definitionsBefore_ - 1);
}

}  // namespace

bool findStringReferencesAndCalls(const Lexer& lexer, const Vocabulary& vocabulary,
                                  ModuleModel& model) {
  StringReferenceFinder strings(lexer, vocabulary.tables(), model);
  bool found = false;
  try {
    found = CallFinder(lexer, vocabulary, model, strings).run();
  } catch (...) {
    // Out of memory in the calls: the references are all there, as when they were found first.
    strings.finish();
    throw;
  }
  // The literals after a call whose arguments do not close count as well.
  strings.finish();
  return found;
}

}  // namespace brenn
