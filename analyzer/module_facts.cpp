// The facts pass: the layout-free digests, all read from one layout-free text of the module, and
// the variables of each definition, which the calls by module name then look at.
#include "analyzer/module_facts.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "analyzer/code_and_comments.h"
#include "analyzer/first_unit_lengths.h"
#include "analyzer/layout_free_text.h"
#include "analyzer/lexer.h"
#include "analyzer/module_model.h"
#include "analyzer/name_hash.h"
#include "analyzer/name_set.h"

namespace brenn {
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

// The words with a role, or those of them whose role is among `roles`. A word is compared only
// with those of its length that start with its letter, as upper-cased, so most words are told to
// have no role at the first test; a word of a length none of them has is told so before its
// letter is looked at.
class RoleWords {
 public:
  explicit RoleWords(uint64_t roles) {
    add({u"Тогда", u"Then", u"Иначе", u"Else", u"Цикл", u"Do", u"Попытка", u"Try", u"Исключение",
         u"Except", u"Для", u"For"},
        kOpensStatement & roles);
    add({u"Каждого", u"Each"}, kNamesLoopVariable & roles);
    add({u"Перем", u"Var"}, kDeclares & roles);
    lengths_ = admission_.lengths();
  }

  /// The role of the word lexem `word`, whose text is `text`: its first unit's slot is known, so
  /// the text is read only where a word with a role begins like it and is as long.
  uint64_t of(const Lexem& word, TextView text) const {
    if (!(lengths_ & lengthBit(text.size())) || !admission_.admits(word.firstSlot, text.size()))
      return 0;
    for (const Entry& entry : byFirstUnit_[word.firstSlot]) {
      if (sameName(entry.word, text))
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
    if (role == 0)
      return;
    for (TextView word : words) {
      byFirstUnit_[FirstUnitLengths::slotOf(word)].push_back({word, role});
      admission_.add(word);
    }
  }

  /// By FirstUnitLengths::slotOf, the words starting so.
  std::array<std::vector<Entry>, 64> byFirstUnit_;
  FirstUnitLengths admission_;
  uint64_t lengths_;
};

const RoleWords& roleWords() {
  static const RoleWords words(~uint64_t{0});
  return words;
}

// The words whose role the walk over a definition looks at in every word: Перем and Каждого.
const RoleWords& walkWords() {
  static const RoleWords words(kDeclares | kNamesLoopVariable);
  return words;
}

// The roles of the lexems of one module: a delimiter's from the character it keeps, a word's
// from its text, read only where its slot and length allow a role.
class Roles {
 public:
  explicit Roles(const Lexer& lexer) : text_(lexer.moduleText().data()), words_(roleWords()) {}

  uint64_t of(const Lexem* lexem) const {
    if (!lexem)
      return 0;
    switch (lexem->kind) {
    case LexemKind::Word:
      return words_.of(*lexem, TextView(text_ + lexem->begin, lexem->end - lexem->begin));
    case LexemKind::Delimiter:
      return delimiterRoles(lexem->delimiter);
    case LexemKind::PreprocessorLine:
    case LexemKind::Directive82Line:
      return kOpensStatement;
    default:
      return 0;
    }
  }

 private:
  static uint64_t delimiterRoles(char delimiter) {
    switch (delimiter) {
    case ';':
      return kOpensStatement | kEndsDeclaration;
    case ':':
      return kOpensStatement;
    case ',':
      return kSeparates;
    default:
      return 0;
    }
  }

  const char16_t* text_;
  const RoleWords& words_;
};

// The variables of one definition: names declared with Перем, assigned at the start of a
// statement, or made loop variables, in the order they first appear, added to `locals` after
// those of the definitions before. The walk looks at each lexem's kind, and at a word only for
// Перем and Каждого; the roles of the lexems before an "=" are read only there, where an
// assignment can be.
class LocalsWalk {
 public:
  LocalsWalk(const Lexer& lexer, const FunctionInfo& function, std::vector<TextView>& locals)
      : lexer_(lexer),
        lexems_(lexer.lexems().begin()),
        text_(lexer.moduleText().data()),
        roles_(lexer),
        declarationFinish_(function.lexemDeclarationFinish),
        finish_(function.lexemFinish),
        locals_(locals),
        first_(locals.size()) {}

  /// Adds the definition's variables; returns how many there are.
  size_t add() {
    walk();
    // An "=" after the body, comments between, still makes its last word assigned.
    const int32_t last = previousSignificant(finish_);
    const int32_t next = lexer_.nextSignificant(last, lexer_.count());
    if (last > declarationFinish_ && next >= finish_ && isDelimiter(next, '='))
      addIfAssigned(last);
    return locals_.size() - first_;
  }

 private:
  void walk();
  /// Adds the word at `word`, whose next significant lexem is an "=", where it starts a
  /// statement.
  void addIfAssigned(int32_t word);
  /// The last lexem before `i` that is not a comment, or declarationFinish_ when the body has
  /// none before it.
  int32_t previousSignificant(int32_t i) const {
    while (--i > declarationFinish_ && lexems_[i].kind == LexemKind::Comment) {
    }
    return std::max(i, declarationFinish_);
  }
  bool isDelimiter(int32_t i, char delimiter) const {
    const Lexem* lexem = lexer_.lexemAt(i);
    return lexem && lexem->delimiter == delimiter;
  }
  TextView textOf(const Lexem& lexem) const {
    return TextView(text_ + lexem.begin, lexem.end - lexem.begin);
  }
  void add(TextView name) {
    if (seen_.insert(name))
      locals_.emplace_back(name);
  }

  const Lexer& lexer_;
  const Lexem* const lexems_;
  const char16_t* const text_;
  const Roles roles_;
  const int32_t declarationFinish_;
  const int32_t finish_;
  std::vector<TextView>& locals_;
  // This definition's variables so far, so that a body of thousands of them costs no more per
  // name than one of a few.
  NameSet seen_;
  // Where this definition's variables start in locals_.
  const size_t first_;
};

// Kept out of line, so that the loop has the registers to itself.
[[gnu::noinline]] void LocalsWalk::walk() {
  const RoleWords& words = walkWords();
  const char16_t* const text = text_;
  // What the last lexem that is not a comment was: Каждого, or Перем or a ",".
  const uint64_t before = roles_.of(lexer_.lexemAt(declarationFinish_));
  bool afterLoopWord = before & kNamesLoopVariable;
  bool afterListing = before & (kDeclares | kSeparates);
  // Between Перем and the next ";".
  bool inVariables = false;
  const Lexem* const end = lexems_ + finish_;
  for (const Lexem* lexem = lexems_ + declarationFinish_ + 1; lexem < end; ++lexem) {
    switch (lexem->kind) {
    case LexemKind::Comment:
      continue;
    case LexemKind::Word: {
      const TextView word(text + lexem->begin, lexem->end - lexem->begin);
      const uint64_t role = words.of(*lexem, word);
      if (role & kDeclares) {
        inVariables = true;
        afterListing = true;
        afterLoopWord = false;
        continue;
      }
      if (afterLoopWord || (inVariables && afterListing))
        add(word);
      afterLoopWord = role & kNamesLoopVariable;
      afterListing = false;
      continue;
    }
    case LexemKind::Delimiter: {
      const char delimiter = lexem->delimiter;
      if (delimiter == '=')
        addIfAssigned(previousSignificant(static_cast<int32_t>(lexem - lexems_)));
      else if (delimiter == ';')
        inVariables = false;
      afterListing = delimiter == ',';
      afterLoopWord = false;
      continue;
    }
    default:
      afterListing = false;
      afterLoopWord = false;
      continue;
    }
  }
}

void LocalsWalk::addIfAssigned(int32_t word) {
  if (word <= declarationFinish_)
    return;
  const Lexem& lexem = lexems_[word];
  if (lexem.kind != LexemKind::Word || (walkWords().of(lexem, textOf(lexem)) & kDeclares))
    return;
  const int32_t before = previousSignificant(word);
  if (before == declarationFinish_ || (roles_.of(&lexems_[before]) & kOpensStatement))
    add(textOf(lexem));
}

// The first lexem after the module's header comment: the run of comment lines the module opens
// with, which a blank line ends (the comments after it describe what follows them).
int32_t headerEnd(const Lexer& lexer) {
  return lexer.count() > 0 && lexer.lexemAt(0)->kind == LexemKind::Comment ? 1 : 0;
}

// Where the definition whose keyword is `keyword` begins for a diff: at the comments and
// compilation directives right before it, after lexem `boundary`.
int32_t leadOf(const Lexer& lexer, int32_t keyword, int32_t boundary) {
  int32_t lead = keyword;
  while (lead - 1 > boundary) {
    const LexemKind kind = lexer.lexemAt(lead - 1)->kind;
    if (kind != LexemKind::Comment && kind != LexemKind::Directive82Line)
      break;
    --lead;
  }
  return lead;
}

// The parts of a module a version diff compares, each with its split digests: the header
// comment, the blocks and the definitions, then the lexems none of them holds. The texts of
// those lexems are kept here until the digests run.
class SplitParts {
 public:
  SplitParts(const Lexer& lexer, const ModuleModel& model, DigestBatch& digests, ModuleFacts& facts)
      : texts_(lexer), digests_(digests) {
    const int32_t header = headerEnd(lexer);
    digests.add(texts_.comments(0, header - 1), facts.headerCommentMD5);
    held(0, header - 1);
    addBlock(model.startBlock, facts.startSplit);
    for (size_t i = 0; i < model.functions.size(); ++i) {
      const FunctionInfo& function = model.functions[i];
      const int32_t lead = leadOf(lexer, function.lexemStart, heldUpTo_);
      const int32_t name = lexer.nextSignificant(function.lexemStart, lexer.count());
      add(lead, function.lexemFinish, name, facts.definitions[i].split);
    }
    addBlock(model.endBlock, facts.endSplit);
    held(lexer.count(), lexer.count());
    digests.add(betweenCode_, facts.betweenSplit.code);
    digests.add(betweenComments_, facts.betweenSplit.comments);
  }

 private:
  void addBlock(const BlockInfo& block, SplitDigests& split) {
    if (block.exists)
      add(block.firstLexem, block.lastLexem, -1, split);
  }
  void add(int32_t first, int32_t last, int32_t skip, SplitDigests& split) {
    digests_.add(texts_.code(first, last, skip), split.code);
    digests_.add(texts_.comments(first, last), split.comments);
    held(first, last);
  }
  // Lexems first..last belong to a part, which begins after the parts before it; the lexems
  // between go to the between part.
  void held(int32_t first, int32_t last) {
    if (first > heldUpTo_ + 1) {
      const JoinedStretch code = texts_.code(heldUpTo_ + 1, first - 1);
      betweenCode_.append(code.head).append(code.tail);
      betweenComments_.append(texts_.comments(heldUpTo_ + 1, first - 1));
    }
    heldUpTo_ = std::max(heldUpTo_, last);
  }

  const CodeAndComments texts_;
  DigestBatch& digests_;
  int32_t heldUpTo_ = -1;
  Text betweenCode_;
  Text betweenComments_;
};

}  // namespace

std::vector<JoinedStretch> digestedStretches(const LayoutFreeText& text, const Lexer& lexer,
                                             const ModuleModel& model) {
  std::vector<JoinedStretch> stretches;
  stretches.reserve(3 + model.functions.size());
  stretches.push_back(text.lexems(0, lexer.count() - 1));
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

void findModuleFacts(const Lexer& lexer, const ModuleModel& model, DigestBatch& digests,
                     ModuleFacts& facts) {
  facts = ModuleFacts();
  facts.text = lexer.sharedText();
  facts.definitions.resize(model.functions.size());
  for (size_t i = 0; i < model.functions.size(); ++i) {
    DefinitionFacts& definition = facts.definitions[i];
    definition.firstLocal = facts.locals.size();
    definition.localCount = LocalsWalk(lexer, model.functions[i], facts.locals).add();
  }
  facts.callsByModuleName = findCallsByModuleName(lexer, model, facts);
  const auto text = std::make_shared<const LayoutFreeText>(lexer);
  digests.keep(text);
  const std::vector<JoinedStretch> stretches = digestedStretches(*text, lexer, model);
  auto next = stretches.begin();
  digests.add(*next++, facts.bodyMD5);
  for (auto [block, result] : {std::pair{&model.startBlock, &facts.startBodyMD5},
                               std::pair{&model.endBlock, &facts.endBodyMD5}}) {
    if (block->exists)
      digests.add(*next++, *result);
  }
  for (DefinitionFacts& definition : facts.definitions)
    digests.add(*next++, definition.bodyMD5);
  digests.keep(std::make_shared<const SplitParts>(lexer, model, digests, facts));
}

}  // namespace brenn
