// Module facts: the layout-free digests, all read from one layout-free text of the module, and
// the variables of each definition.
#include "config/module_facts.h"

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "analyzer/first_unit_lengths.h"
#include "analyzer/lexer.h"
#include "analyzer/module_analyzer.h"
#include "analyzer/module_model.h"
#include "config/layout_free_text.h"
#include "config/module_kinds.h"

namespace brenn::config {
namespace {

// What a lexem is to the search for variables, as bits; a word keeps its roles as its tags.
enum Role : uint64_t {
  /// A statement, and so possibly an assignment, begins after it.
  kOpensStatement = 1,
  /// Перем: declares the variables up to the next ";".
  kDeclares = 2,
  kEndsDeclaration = 4,
  /// The "," between two declared variables.
  kSeparates = 8,
  /// Каждого: the loop variable follows.
  kNamesLoopVariable = 16,
};

// The words with a role. A word is compared only with those of its length that start with its
// letter, as upper-cased, so most words are told to have no role at the first test.
class RoleWords {
 public:
  RoleWords() {
    add({u"Тогда", u"Then", u"Иначе", u"Else", u"Цикл", u"Do", u"Попытка", u"Try", u"Исключение",
         u"Except", u"Для", u"For"},
        kOpensStatement);
    add({u"Каждого", u"Each"}, kNamesLoopVariable);
    add({u"Перем", u"Var"}, kDeclares);
  }

  uint64_t of(TextView word) const {
    if (!admission_.admits(word))
      return 0;
    for (const Entry& entry : byFirstUnit_[FirstUnitLengths::slotOf(word)]) {
      if (sameName(entry.word, word))
        return entry.role;
    }
    return 0;
  }

 private:
  struct Entry {
    TextView word;
    uint64_t role;
  };

  void add(std::initializer_list<TextView> words, uint64_t role) {
    for (TextView word : words) {
      byFirstUnit_[FirstUnitLengths::slotOf(word)].push_back({word, role});
      admission_.add(word);
    }
  }

  /// By FirstUnitLengths::slotOf, the words starting so.
  std::array<std::vector<Entry>, 64> byFirstUnit_;
  FirstUnitLengths admission_;
};

const RoleWords& roleWords() {
  static const RoleWords words;
  return words;
}

// The roles of the lexems of one module, read straight from its text.
class Roles {
 public:
  explicit Roles(const Lexer& lexer) : text_(lexer.moduleText().data()), words_(roleWords()) {}

  uint64_t of(const Lexem* lexem) const {
    if (!lexem)
      return 0;
    switch (lexem->kind) {
    case LexemKind::Word:
      return words_.of(TextView(text_ + lexem->begin, lexem->end - lexem->begin));
    case LexemKind::Delimiter:
      return delimiterRoles(text_[lexem->begin]);
    case LexemKind::PreprocessorLine:
    case LexemKind::Directive82Line:
      return kOpensStatement;
    default:
      return 0;
    }
  }
  bool isEqualsSign(const Lexem* lexem) const {
    return lexem && lexem->kind == LexemKind::Delimiter && text_[lexem->begin] == u'=';
  }

 private:
  static uint64_t delimiterRoles(char16_t delimiter) {
    switch (delimiter) {
    case u';':
      return kOpensStatement | kEndsDeclaration;
    case u':':
      return kOpensStatement;
    case u',':
      return kSeparates;
    default:
      return 0;
    }
  }

  const char16_t* text_;
  const RoleWords& words_;
};

void addLocal(std::vector<TextView>& locals, TextView name) {
  for (TextView known : locals) {
    if (sameName(known, name))
      return;
  }
  locals.emplace_back(name);
}

// Names declared with Перем, assigned at the start of a statement, or made loop variables.
std::vector<TextView> localsOf(const Lexer& lexer, const FunctionInfo& function) {
  std::vector<TextView> locals;
  const Roles roles(lexer);
  // The role of the lexem before, comments aside.
  uint64_t before = roles.of(lexer.lexemAt(function.lexemDeclarationFinish));
  bool first = true;
  bool inVariables = false;
  // The definition's lexems all lie in the list. The bounds are copied, as adding a local could
  // change them for all the compiler knows.
  const Lexem* const lexems = lexer.lexems().begin();
  const int32_t finish = function.lexemFinish;
  const int32_t count = lexer.count();
  for (int32_t i = function.lexemDeclarationFinish + 1; i < finish; ++i) {
    const Lexem& lexem = lexems[i];
    if (lexem.kind == LexemKind::Comment)
      continue;
    const uint64_t role = roles.of(&lexem);
    const uint64_t previous = std::exchange(before, role);
    const bool statementStart = std::exchange(first, false) || (previous & kOpensStatement);
    if (role & kEndsDeclaration)
      inVariables = false;
    if (lexem.kind != LexemKind::Word)
      continue;
    if (role & kDeclares) {
      inVariables = true;
      continue;
    }
    const bool assigned =
        statementStart && roles.isEqualsSign(lexer.lexemAt(lexer.nextSignificant(i, count)));
    const bool declared = inVariables && (previous & (kDeclares | kSeparates));
    if (assigned || declared || (previous & kNamesLoopVariable))
      addLocal(locals, lexer.textOf(lexem));
  }
  return locals;
}

}  // namespace

std::vector<JoinedStretch> digestedStretches(const LayoutFreeText& text, const Lexer& lexer,
                                             const ModuleModel& model) {
  std::vector<JoinedStretch> stretches = {text.lexems(0, lexer.count() - 1)};
  for (const BlockInfo* block : {&model.startBlock, &model.endBlock}) {
    if (block->exists)
      stretches.push_back(text.lexems(block->firstLexem, block->lastLexem));
  }
  for (const FunctionInfo& function : model.functions) {
    const int32_t name = lexer.nextSignificant(function.lexemStart, lexer.count());
    stretches.push_back(text.lexems(function.lexemStart, function.lexemFinish, name));
  }
  return stretches;
}

void readFacts(const Lexer& lexer, const ModuleModel& model, DigestBatch& digests,
               ModuleFacts& facts) {
  facts = ModuleFacts();
  facts.text = lexer.sharedText();
  facts.definitions.resize(model.functions.size());
  for (size_t i = 0; i < model.functions.size(); ++i)
    facts.definitions[i].locals = localsOf(lexer, model.functions[i]);
  const LayoutFreeText text(lexer);
  const std::vector<JoinedStretch> stretches = digestedStretches(text, lexer, model);
  auto next = stretches.begin();
  digests.add(*next++, facts.bodyMD5);
  for (auto [block, result] : {std::pair{&model.startBlock, &facts.startBodyMD5},
                               std::pair{&model.endBlock, &facts.endBodyMD5}}) {
    if (block->exists)
      digests.add(*next++, *result);
  }
  for (DefinitionFacts& definition : facts.definitions)
    digests.add(*next++, definition.bodyMD5);
  digests.run();
}

void collectFacts(ModuleAnalyzer& analyzer, ModuleFacts& facts) {
  analyzer.setLexemReader(
      [&facts](const Lexer& lexer, const ModuleModel& model, DigestBatch& digests) {
        readFacts(lexer, model, digests, facts);
      });
}

}  // namespace brenn::config
