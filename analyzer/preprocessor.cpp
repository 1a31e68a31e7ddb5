// Preprocessor directives: condition evaluation over the five execution contexts, the nesting
// stacks of "#Если" blocks and the pass that stamps lexems with their context masks.
#include "analyzer/preprocessor.h"

#include <algorithm>

#include "analyzer/char_classes.h"
#include "analyzer/language_tables.h"
#include "analyzer/lexer.h"
#include "analyzer/module_model.h"

namespace brenn {

namespace {

constexpr int kContextCount = 5;

// Truth of the words Client, Server and External connection in each context.
struct ContextRow {
  bool client, server, external;
};
constexpr ContextRow kContextRows[kContextCount] = {
    {true, false, false}, {false, true, false}, {true, true, false},
    {false, false, true}, {true, false, true},
};

// A rewrite of the evaluation buffer; the order decides precedence: brackets, NOT, AND, OR.
struct ReductionRule {
  TextView pattern;
  char16_t result;
};
constexpr ReductionRule kReductionRules[] = {
    {u"(0)", u'0'}, {u"(1)", u'1'}, {u"!1", u'0'},  {u"!0", u'1'},  {u"1&1", u'1'}, {u"0&1", u'0'},
    {u"1&0", u'0'}, {u"0&0", u'0'}, {u"1|1", u'1'}, {u"0|1", u'1'}, {u"1|0", u'1'}, {u"0|0", u'0'},
};

// Conditions longer than this many tokens are refused, which bounds every evaluation.
constexpr size_t kMaxConditionTokens = 99;

size_t skipWhiteSpace(TextView text, size_t at) {
  while (at < text.size() && isWhiteSpace(text[at])) {
    ++at;
  }
  return at;
}

size_t skipToWhiteSpace(TextView text, size_t at) {
  while (at < text.size() && !isWhiteSpace(text[at])) {
    ++at;
  }
  return at;
}

bool onlyWhiteSpace(TextView text) { return skipWhiteSpace(text, 0) == text.size(); }

// The token codes of one condition, held without allocation.
struct TokenCodes {
  std::array<char16_t, kMaxConditionTokens> codes;
  size_t count = 0;
  TextView view() const { return TextView(codes.data(), count); }
};

// Turns a condition into its token codes; false on an unknown word or too many tokens.
bool tokenise(TextView condition, TokenCodes& tokens) {
  size_t at = skipWhiteSpace(condition, 0);
  while (at < condition.size()) {
    const ConditionToken* match = LanguageTables::conditionTokenAt(condition.substr(at));
    if (match == nullptr || tokens.count == kMaxConditionTokens)
      return false;
    tokens.codes[tokens.count++] = match->code;
    at = skipWhiteSpace(condition, at + match->text.size());
  }
  return true;
}

// The digit of a condition word in one context; operators stay as they are.
char16_t substituteWord(char16_t code, const ContextRow& context) {
  switch (code) {
  case u'C':
    return context.client ? u'1' : u'0';
  case u'S':
    return context.server ? u'1' : u'0';
  case u'E':
    return context.external ? u'1' : u'0';
  default:
    return code;
  }
}

// Reduces the token codes with the words' values in one context; false when the
// condition is malformed.
bool evaluate(TextView codes, const ContextRow& context, bool& value) {
  char16_t buffer[kMaxConditionTokens + 1];
  size_t length = 0;
  for (char16_t code : codes) {
    buffer[length++] = substituteWord(code, context);
  }
  // Each rewrite shortens the buffer, so the loop ends after at most `length` rounds.
  for (bool rewritten = true; rewritten;) {
    rewritten = false;
    TextView current(buffer, length);
    for (const ReductionRule& rule : kReductionRules) {
      size_t at = current.find(rule.pattern);
      if (at == TextView::npos)
        continue;
      buffer[at] = rule.result;
      size_t tail = at + rule.pattern.size();
      std::copy(buffer + tail, buffer + length, buffer + at + 1);
      length -= rule.pattern.size() - 1;
      rewritten = true;
      break;
    }
  }
  if (length != 1 || (buffer[0] != u'0' && buffer[0] != u'1'))
    return false;
  value = buffer[0] == u'1';
  return true;
}

// The set of contexts in which the condition holds; false when it is malformed.
bool evaluateCondition(TextView condition, ContextSet& result) {
  TokenCodes tokens;
  if (!tokenise(condition, tokens))
    return false;
  for (int k = 0; k < kContextCount; ++k) {
    if (!evaluate(tokens.view(), kContextRows[k], result.contexts[k]))
      return false;
  }
  return true;
}

}  // namespace

ContextSet ContextSet::ofMask(int32_t mask) {
  ContextSet set;
  for (int k = 0; k < kContextCount; ++k) {
    set.contexts[k] = (mask >> k) & 1;
  }
  return set;
}

ContextSet ContextSet::ofSelection(int32_t selection) {
  bool client = selection & 1, server = selection & 2, external = selection & 4;
  ContextSet set;
  for (int k = 0; k < kContextCount; ++k) {
    const ContextRow& row = kContextRows[k];
    set.contexts[k] =
        (row.client && client) || (row.server && server) || (row.external && external);
  }
  return set;
}

int32_t ContextSet::mask() const {
  int32_t mask = 0;
  for (int k = 0; k < kContextCount; ++k) {
    mask |= contexts[k] ? 1 << k : 0;
  }
  return mask;
}

ContextSet ContextSet::intersection(const ContextSet& other) const {
  return ofMask(mask() & other.mask());
}

ContextSet ContextSet::unionWith(const ContextSet& other) const {
  return ofMask(mask() | other.mask());
}

ContextSet ContextSet::complement() const { return ofMask(~mask()); }

bool ContextSet::empty() const { return mask() == 0; }

bool PreprocessorEvaluator::fail(TextView message) {
  errorText_.assign(message);
  return false;
}

PreprocessorEvaluator::PreprocessorEvaluator(const LanguageTables& tables) : tables_(tables) {
  reset(0);
}

void PreprocessorEvaluator::reset(int32_t selection) {
  ContextSet base = ContextSet::ofSelection(selection);
  conditions_.assign(1, base);
  taken_.assign(1, base);
  effective_.assign(1, base);
  kinds_.assign(1, DirectiveKind::If);
  depth_ = 0;
}

const ContextSet& PreprocessorEvaluator::currentEffectiveSet() const { return effective_[depth_]; }

bool PreprocessorEvaluator::finish() {
  if (depth_ == 0)
    return true;
  return fail(u"В конце файла не обнаружено завершающей директивы");
}

bool PreprocessorEvaluator::processLine(TextView line) {
  ContextSet condition;
  const DirectiveKind kind = parseLine(line, condition);
  // The misspelt "директивые" below is the system's own message text, kept on purpose.
  switch (kind) {
  case DirectiveKind::Malformed:
    return fail(u"Ошибка при разборе строки с директивой");
  case DirectiveKind::If:
    openBlock(condition);
    return enterBranch();
  case DirectiveKind::ElseIf:
    if (depth_ == 0 || kinds_[depth_] == DirectiveKind::Else) {
      return fail(u"Не предусмотренное появление директивые #ИначеЕсли");
    }
    kinds_[depth_] = DirectiveKind::ElseIf;
    conditions_[depth_] = condition.intersection(taken_[depth_].complement());
    taken_[depth_] = taken_[depth_].unionWith(condition);
    return enterBranch();
  case DirectiveKind::Else:
    if (depth_ == 0 || kinds_[depth_] == DirectiveKind::Else) {
      return fail(u"Не предусмотренное появление директивые #Иначе");
    }
    kinds_[depth_] = DirectiveKind::Else;
    conditions_[depth_] = taken_[depth_].complement();
    return enterBranch();
  case DirectiveKind::EndIf:
    if (depth_ == 0) {
      return fail(u"Не предусмотренное появление директивые #КонецЕсли");
    }
    closeBlock();
    return true;
  }
  return false;
}

void PreprocessorEvaluator::openBlock(const ContextSet& condition) {
  conditions_.push_back(condition);
  taken_.push_back(condition);
  effective_.push_back(condition);
  kinds_.push_back(DirectiveKind::If);
  ++depth_;
}

void PreprocessorEvaluator::closeBlock() {
  --depth_;
  conditions_.pop_back();
  taken_.pop_back();
  effective_.pop_back();
  kinds_.pop_back();
}

bool PreprocessorEvaluator::enterBranch() {
  effective_[depth_] = conditions_[depth_].intersection(effective_[depth_ - 1]);
  if (effective_[depth_].empty()) {
    return fail(u"Условие которое никогда не выполняется");
  }
  return true;
}

bool PreprocessorEvaluator::evaluateKnown(TextView condition, ContextSet& result) {
  for (const KnownCondition& known : knownConditions_) {
    if (known.text == condition) {
      result = known.contexts;
      return known.valid;
    }
  }
  const bool valid = evaluateCondition(condition, result);
  if (knownConditions_.size() < kKnownConditions)
    knownConditions_.push_back({Text(condition), valid, result});
  return valid;
}

PreprocessorEvaluator::DirectiveKind PreprocessorEvaluator::kindOf(const NameKey& word) const {
  if (tables_.has(WordList::Else, word))
    return DirectiveKind::Else;
  if (tables_.has(WordList::EndIf, word))
    return DirectiveKind::EndIf;
  if (tables_.has(WordList::If, word))
    return DirectiveKind::If;
  if (tables_.has(WordList::ElseIf, word))
    return DirectiveKind::ElseIf;
  return DirectiveKind::Malformed;
}

// line := "#" word [condition "Тогда"] [comment]
PreprocessorEvaluator::DirectiveKind PreprocessorEvaluator::parseLine(TextView line,
                                                                      ContextSet& condition) {
  size_t at = skipWhiteSpace(line, 0);
  if (at == line.size() || line[at] != u'#')
    return DirectiveKind::Malformed;
  at = skipWhiteSpace(line, at + 1);
  if (at == line.size())
    return DirectiveKind::Malformed;
  // The word ends at white space only, so a comment glued to it spoils the word.
  size_t wordEnd = skipToWhiteSpace(line, at);
  const DirectiveKind kind = kindOf(NameKey(line.substr(at, wordEnd - at)));
  // Region lines, the most common, end here without a look at the rest.
  if (kind == DirectiveKind::Malformed)
    return kind;
  size_t comment = line.find(u"//");
  TextView content = line.substr(0, comment);
  TextView rest = wordEnd < content.size() ? content.substr(wordEnd) : TextView();
  if (kind == DirectiveKind::Else || kind == DirectiveKind::EndIf)
    return onlyWhiteSpace(rest) ? kind : DirectiveKind::Malformed;
  size_t lastEnd = rest.find_last_not_of(u" \t\r\n");
  if (lastEnd == TextView::npos)
    return DirectiveKind::Malformed;
  size_t lastBegin = rest.find_last_of(u" \t\r\n", lastEnd);
  TextView between = rest.substr(0, lastBegin);
  if (!tables_.has(WordList::Then, rest.substr(lastBegin + 1, lastEnd - lastBegin)) ||
      onlyWhiteSpace(between) || !evaluateKnown(between, condition)) {
    return DirectiveKind::Malformed;
  }
  return kind;
}

void runPreprocessorPass(Lexer& lexer, const LanguageTables& tables, int32_t contexts,
                         ModuleModel& model) {
  if (model.is82)
    return;
  PreprocessorEvaluator evaluator(tables);
  evaluator.reset(contexts);
  // The mask changes only at directive lines, which belong to no branch themselves.
  ContextMasks& masks = lexer.contextMasks();
  masks.clear();
  masks.setFrom(0, static_cast<uint8_t>(evaluator.currentEffectiveSet().mask()));
  const std::vector<int32_t>& lines = lexer.preprocessorLines();
  for (size_t at = 0; at < lines.size(); ++at) {
    lexer.prefetchAhead(lines, at);
    const int32_t line = lines[at];
    const Lexem& lexem = *lexer.lexemAt(line);
    if (!evaluator.processLine(lexer.textOf(lexem)))
      model.addMessageAt(lexer.positionOf(lexem), evaluator.errorText().view());
    masks.setFrom(line, 0);
    masks.setFrom(line + 1, static_cast<uint8_t>(evaluator.currentEffectiveSet().mask()));
  }
  if (!evaluator.finish())
    model.addMessageAt({}, evaluator.errorText().view());
}

}  // namespace brenn
