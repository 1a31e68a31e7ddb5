// Calls by module name: the lookups are found among the model's calls, then the definitions that
// keep a lookup in a variable are walked once each for the calls through it.
#include "analyzer/calls_by_module_name.h"

#include <algorithm>
#include <unordered_map>

#include "analyzer/lexer.h"
#include "analyzer/module_facts.h"
#include "analyzer/module_model.h"
#include "analyzer/name_hash.h"
#include "analyzer/name_set.h"

namespace brenn {
namespace {

constexpr int32_t kOwnCall = 1;
constexpr int32_t kCommonModuleCall = 3;

// The function of a common module that returns the module named by its argument, in either
// language.
bool isLookupFunction(TextView name) {
  return sameName(name, u"ОбщийМодуль") || sameName(name, u"CommonModule");
}

// "X.ОбщийМодуль" of a common module X, or "ОбщийМодуль" within that module itself.
bool isLookupCall(const CallInfo& call) {
  const TextView name = call.name;
  const size_t dot = name.find(u'.');
  if (call.type == kOwnCall)
    return dot == TextView::npos && isLookupFunction(name);
  return call.type == kCommonModuleCall && dot != TextView::npos &&
         name.find(u'.', dot + 1) == TextView::npos && isLookupFunction(name.substr(dot + 1));
}

// A lookup kept in a variable of its definition.
struct KeptLookup {
  TextView variable;
  TextView module;
  int32_t call;
  int32_t lexem;
};

class Finder {
 public:
  Finder(const Lexer& lexer, const ModuleModel& model, const ModuleFacts& facts)
      : lexer_(lexer), model_(model), facts_(facts) {}

  std::vector<CallByModuleName> find() {
    for (size_t c = 0; c < model_.calls.size(); ++c) {
      if (isLookupCall(model_.calls[c]))
        readLookup(static_cast<int32_t>(c));
    }
    walkDefinitionsWithKeptLookups();
    std::stable_sort(found_.begin(), found_.end(),
                     [](const Found& a, const Found& b) { return a.lexem < b.lexem; });
    std::vector<CallByModuleName> calls;
    calls.reserve(found_.size());
    for (const Found& found : found_) {
      calls.push_back(found.call);
      calls.back().column = lexer_.unitColumnOf(found.lexem);
    }
    return calls;
  }

 private:
  struct Found {
    CallByModuleName call;
    int32_t lexem;
  };

  // Name ( "Literal" ) with Name the lookup call's, then either ". Procedure (" or, before it,
  // "Variable =" at the start of a statement.
  void readLookup(int32_t index) {
    const CallInfo& call = model_.calls[index];
    int32_t open = call.lexem;
    while (isWord(open) || isDelimiter(open, '.'))
      open = next(open);
    const int32_t literal = next(open);
    const int32_t close = next(literal);
    TextView module;
    if (!isDelimiter(open, '(') || !literalName(literal, module) || !isDelimiter(close, ')'))
      return;
    const int32_t dot = next(close);
    const int32_t procedure = next(dot);
    if (isDelimiter(dot, '.') && isWord(procedure) && isDelimiter(next(procedure), '(')) {
      found_.push_back(
          {{module, textOf(procedure), {}, index, lexems_[procedure].line, call.definition},
           procedure});
      return;
    }
    const int32_t equals = previous(call.lexem);
    const int32_t variable = previous(equals);
    if (call.definition >= 0 && isDelimiter(equals, '=') && isWord(variable) &&
        !isDelimiter(previous(variable), '.') && isLocal(call.definition, textOf(variable)))
      kept_.push_back({textOf(variable), module, index, call.lexem});
  }

  // The definitions that keep lookups are walked from their first lookup on, each once: the
  // lookups of one definition are consecutive, as the model's calls are in text order.
  void walkDefinitionsWithKeptLookups() {
    for (size_t first = 0; first < kept_.size();) {
      const int32_t definition = model_.calls[kept_[first].call].definition;
      size_t last = first;
      while (last < kept_.size() && model_.calls[kept_[last].call].definition == definition)
        ++last;
      walkDefinition(definition, first, last);
      first = last;
    }
  }

  // "Variable . Procedure (" after a lookup kept in that variable: the latest such lookup names
  // the module. The variables kept so far are looked up by name, and a word of a length none of
  // them has is passed over at once.
  void walkDefinition(int32_t definition, size_t firstKept, size_t lastKept) {
    std::unordered_map<TextView, const KeptLookup*, CaselessHash, CaselessEqual> latest;
    uint64_t lengths = 0;
    size_t passed = firstKept;
    const int32_t finish = std::min(model_.functions[definition].lexemFinish, lexer_.count());
    for (int32_t i = kept_[firstKept].lexem; i < finish; ++i) {
      for (; passed < lastKept && kept_[passed].lexem < i; ++passed) {
        latest[kept_[passed].variable] = &kept_[passed];
        lengths |= lengthBit(kept_[passed].variable.size());
      }
      if (!isWord(i) || !(lengths & lengthBit(lexems_[i].end - lexems_[i].begin)))
        continue;
      const auto lookup = latest.find(textOf(i));
      if (lookup == latest.end() || isDelimiter(previous(i), '.'))
        continue;
      const int32_t dot = next(i);
      const int32_t procedure = next(dot);
      if (isDelimiter(dot, '.') && isWord(procedure) && isDelimiter(next(procedure), '('))
        found_.push_back({{lookup->second->module, textOf(procedure), lookup->second->variable,
                           lookup->second->call, lexems_[i].line, definition},
                          i});
    }
  }

  // One bit a length below 63, the last bit for all longer ones.
  static uint64_t lengthBit(size_t length) { return uint64_t{1} << std::min<size_t>(length, 63); }

  // A one-line literal without doubled quotes: the name it spells.
  bool literalName(int32_t i, TextView& name) const {
    const Lexem* lexem = lexer_.lexemAt(i);
    if (!lexem || lexem->kind != LexemKind::StringLiteral)
      return false;
    const TextView text = textOf(i);
    if (text.size() < 3 || text.front() != u'"' || text.back() != u'"')
      return false;
    name = text.substr(1, text.size() - 2);
    return name.find_first_of(u"\"|\r\n") == TextView::npos;
  }

  // The variables of the definition looked at last are kept as a set: its lookups are
  // consecutive, and one of thousands of lookups costs no more than one of a few.
  bool isLocal(int32_t definition, TextView name) {
    if (definition >= static_cast<int32_t>(facts_.definitions.size()))
      return false;
    if (definition != localsOf_) {
      locals_ = NameSet();
      for (TextView local : facts_.localsOf(facts_.definitions[definition]))
        locals_.insert(local);
      localsOf_ = definition;
    }
    return locals_.contains(name);
  }

  int32_t next(int32_t i) const { return i < 0 ? -1 : lexer_.nextSignificant(i, lexer_.count()); }
  int32_t previous(int32_t i) const {
    while (--i >= 0 && lexems_[i].kind == LexemKind::Comment) {
    }
    return i;
  }
  bool isWord(int32_t i) const {
    const Lexem* lexem = lexer_.lexemAt(i);
    return lexem && lexem->kind == LexemKind::Word;
  }
  bool isDelimiter(int32_t i, char delimiter) const {
    const Lexem* lexem = lexer_.lexemAt(i);
    return lexem && lexem->kind == LexemKind::Delimiter && lexem->delimiter == delimiter;
  }
  TextView textOf(int32_t i) const { return lexer_.textOf(lexems_[i]); }

  const Lexer& lexer_;
  const Lexem* const lexems_ = lexer_.lexems().begin();
  const ModuleModel& model_;
  const ModuleFacts& facts_;
  NameSet locals_;
  int32_t localsOf_ = -1;
  std::vector<KeptLookup> kept_;
  std::vector<Found> found_;
};

}  // namespace

std::vector<CallByModuleName> findCallsByModuleName(const Lexer& lexer, const ModuleModel& model,
                                                    const ModuleFacts& facts) {
  return Finder(lexer, model, facts).find();
}

}  // namespace brenn
