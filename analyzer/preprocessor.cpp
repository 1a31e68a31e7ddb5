// Preprocessor directives: condition evaluation over the five execution contexts, the nesting
// stacks of "#Если" blocks and the pass that stamps lexems with their context masks.
#include "analyzer/preprocessor.h"

#include <algorithm>

#include "analyzer/char_classes.h"
#include "analyzer/lexer.h"
#include "analyzer/module_model.h"
#include "platform/letters.h"

namespace brenn {

namespace {

constexpr int kContextCount = 5;

/// Truth of the words Client, Server and External connection in each context.
struct ContextRow {
  bool client, server, external;
};
constexpr ContextRow kContextRows[kContextCount] = {
    {true, false, false}, {false, true, false}, {true, true, false},
    {false, false, true}, {true, false, true},
};

/// A condition word or operator and the one-character code it tokenises to. "ИЛИ" stands
/// before "И" so that it is never read as "И" followed by "ЛИ".
struct ConditionToken {
  TextView text;
  char16_t code;
};
constexpr ConditionToken kConditionTokens[] = {
    {u"Клиент", u'C'},
    {u"Client", u'C'},
    {u"Сервер", u'S'},
    {u"Server", u'S'},
    {u"ВнешнееСоединение", u'E'},
    {u"ExternalConnection", u'E'},
    {u"(", u'('},
    {u")", u')'},
    {u"ИЛИ", u'|'},
    {u"OR", u'|'},
    {u"И", u'&'},
    {u"AND", u'&'},
    {u"НЕ", u'!'},
    {u"NOT", u'!'},
};

/// A rewrite of the evaluation buffer; the order decides precedence: brackets, NOT, AND, OR.
struct ReductionRule {
  TextView pattern;
  char16_t result;
};
constexpr ReductionRule kReductionRules[] = {
    {u"(0)", u'0'}, {u"(1)", u'1'}, {u"!1", u'0'},  {u"!0", u'1'},  {u"1&1", u'1'}, {u"0&1", u'0'},
    {u"1&0", u'0'}, {u"0&0", u'0'}, {u"1|1", u'1'}, {u"0|1", u'1'}, {u"1|0", u'1'}, {u"0|0", u'0'},
};

/// Conditions longer than this many tokens are refused, which bounds every evaluation.
constexpr size_t kMaxConditionTokens = 99;

enum DirectiveKind : int32_t { kIf = 1, kElseIf = 2, kElse = 3, kEndIf = 4 };

struct ParsedDirective {
  DirectiveKind kind;
  ContextSet condition;
};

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

bool startsWithIgnoringCase(TextView text, TextView prefix) {
  if (text.size() < prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (platform::upperUnit(text[i]) != platform::upperUnit(prefix[i]))
      return false;
  }
  return true;
}

/// The token codes of one condition, held without allocation.
struct TokenCodes {
  std::array<char16_t, kMaxConditionTokens> codes;
  size_t count = 0;
  TextView view() const { return TextView(codes.data(), count); }
};

/// Turns a condition into its token codes; false on an unknown word or too many tokens.
bool tokenise(TextView condition, TokenCodes& tokens) {
  size_t at = skipWhiteSpace(condition, 0);
  while (at < condition.size()) {
    const ConditionToken* match = nullptr;
    for (const ConditionToken& token : kConditionTokens) {
      if (startsWithIgnoringCase(condition.substr(at), token.text)) {
        match = &token;
        break;
      }
    }
    if (match == nullptr || tokens.count == kMaxConditionTokens)
      return false;
    tokens.codes[tokens.count++] = match->code;
    at = skipWhiteSpace(condition, at + match->text.size());
  }
  return true;
}

/// The digit of a condition word in one context; operators stay as they are.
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

/// Reduces the token codes with the words' values in one context; false when the
/// condition is malformed.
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

/// The set of contexts in which the condition holds; false when it is malformed.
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

PreprocessorEvaluator::PreprocessorEvaluator() {
  ifWords_.add(u"Если");
  ifWords_.add(u"If");
  elseWords_.add(u"Иначе");
  elseWords_.add(u"Else");
  elseIfWords_.add(u"ИначеЕсли");
  elseIfWords_.add(u"ElsIf");
  endIfWords_.add(u"КонецЕсли");
  endIfWords_.add(u"EndIf");
  thenWords_.add(u"Тогда");
  thenWords_.add(u"Then");
  reset(0);
}

void PreprocessorEvaluator::reset(int32_t selection) {
  ContextSet base = ContextSet::ofSelection(selection);
  conditions_.assign(1, base);
  taken_.assign(1, base);
  effective_.assign(1, base);
  kinds_.assign(1, kIf);
  depth_ = 0;
}

const ContextSet& PreprocessorEvaluator::currentEffectiveSet() const { return effective_[depth_]; }

bool PreprocessorEvaluator::finish() {
  if (depth_ == 0)
    return true;
  return errorText_.fail(u"В конце файла не обнаружено завершающей директивы");
}

bool PreprocessorEvaluator::processLine(TextView line) {
  int32_t kind = 0;
  ContextSet condition;
  if (!parseLine(line, kind, condition)) {
    return errorText_.fail(u"Ошибка при разборе строки с директивой");
  }
  switch (kind) {
  case kIf:
    openBlock(condition);
    return enterBranch();
  case kElseIf:
    if (depth_ == 0 || kinds_[depth_] == kElse) {
      return errorText_.fail(u"Не предусмотренное появление директивые #ИначеЕсли");
    }
    kinds_[depth_] = kElseIf;
    conditions_[depth_] = condition.intersection(taken_[depth_].complement());
    taken_[depth_] = taken_[depth_].unionWith(condition);
    return enterBranch();
  case kElse:
    if (depth_ == 0 || kinds_[depth_] == kElse) {
      return errorText_.fail(u"Не предусмотренное появление директивые #Иначе");
    }
    kinds_[depth_] = kElse;
    conditions_[depth_] = taken_[depth_].complement();
    return enterBranch();
  default:
    if (depth_ == 0) {
      return errorText_.fail(u"Не предусмотренное появление директивые #КонецЕсли");
    }
    closeBlock();
    return true;
  }
}

void PreprocessorEvaluator::openBlock(const ContextSet& condition) {
  conditions_.push_back(condition);
  taken_.push_back(condition);
  effective_.push_back(condition);
  kinds_.push_back(kIf);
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
    return errorText_.fail(u"Условие которое никогда не выполняется");
  }
  return true;
}

// line := "#" word [condition "Тогда"] [comment]
bool PreprocessorEvaluator::parseLine(TextView line, int32_t& kind, ContextSet& condition) const {
  size_t at = skipWhiteSpace(line, 0);
  if (at == line.size() || line[at] != u'#')
    return false;
  at = skipWhiteSpace(line, at + 1);
  if (at == line.size())
    return false;
  size_t comment = line.find(u"//");
  TextView content = line.substr(0, comment);
  // The word ends at white space only, so a comment glued to it spoils the word.
  size_t wordEnd = skipToWhiteSpace(line, at);
  TextView word = line.substr(at, wordEnd - at);
  TextView rest = wordEnd < content.size() ? content.substr(wordEnd) : TextView();
  if (elseWords_.contains(word) || endIfWords_.contains(word)) {
    kind = elseWords_.contains(word) ? kElse : kEndIf;
    return onlyWhiteSpace(rest);
  }
  if (ifWords_.contains(word)) {
    kind = kIf;
  } else if (elseIfWords_.contains(word)) {
    kind = kElseIf;
  } else {
    return false;
  }
  size_t lastEnd = rest.find_last_not_of(u" \t\r\n");
  if (lastEnd == TextView::npos)
    return false;
  size_t lastBegin = rest.find_last_of(u" \t\r\n", lastEnd);
  TextView between = rest.substr(0, lastBegin);
  if (!thenWords_.contains(rest.substr(lastBegin + 1, lastEnd - lastBegin)) ||
      onlyWhiteSpace(between)) {
    return false;
  }
  return evaluateCondition(between, condition);
}

void runPreprocessorPass(ModuleModel& model, PreprocessorEvaluator& evaluator, int32_t contexts) {
  if (model.is82)
    return;
  Lexer& lexer = *model.lexer;
  evaluator.reset(contexts);
  for (int32_t i = 0; i < lexer.count(); ++i) {
    Lexem& lexem = *lexer.mutableLexemAt(i);
    if (lexem.kind != LexemKind::PreprocessorLine) {
      lexem.contextMask = static_cast<uint8_t>(evaluator.currentEffectiveSet().mask());
    } else if (!evaluator.processLine(lexer.textOf(lexem))) {
      model.addWarning(u"%s", evaluator.errorText().text());
    }
  }
  if (!evaluator.finish()) {
    model.addWarning(u"%s", evaluator.errorText().text());
  }
}

}  // namespace brenn
