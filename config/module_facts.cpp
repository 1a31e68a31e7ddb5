// Module facts: the layout-free digests, all read from one layout-free text of the module, and
// the variables of each definition.
#include "config/module_facts.h"

#include <utility>
#include <vector>

#include "analyzer/lexer.h"
#include "analyzer/module_analyzer.h"
#include "analyzer/module_model.h"
#include "analyzer/name_list.h"
#include "config/layout_free_text.h"
#include "config/module_kinds.h"

namespace brenn::config {
namespace {

// The words after which a statement, and so possibly an assignment, begins; Для and Каждого
// name the loop variable; Перем declares variables up to its ";".
struct StatementWords {
  StatementWords() {
    for (TextView word : {u"Тогда", u"Then", u"Иначе", u"Else", u"Цикл", u"Do", u"Попытка", u"Try",
                          u"Исключение", u"Except"})
      statementStart.add(word);
    for (TextView word : {u"Для", u"For"})
      loopFor.add(word);
    for (TextView word : {u"Каждого", u"Each"})
      loopEach.add(word);
    for (TextView word : {u"Перем", u"Var"})
      variables.add(word);
  }
  NameList statementStart;
  NameList loopFor;
  NameList loopEach;
  NameList variables;
};

const StatementWords& statementWords() {
  static const StatementWords words;
  return words;
}

bool isDelimiter(const Lexer& lexer, const Lexem* lexem, char16_t c) {
  return lexem && lexem->kind == LexemKind::Delimiter && lexer.textOf(*lexem) == TextView(&c, 1);
}

bool isWordIn(const Lexer& lexer, const Lexem* lexem, const NameList& list) {
  return lexem && lexem->kind == LexemKind::Word && list.contains(lexer.textOf(*lexem));
}

void addLocal(std::vector<Text>& locals, TextView name) {
  for (const Text& known : locals) {
    if (sameName(known, name))
      return;
  }
  locals.emplace_back(name);
}

// Names declared with Перем, assigned at the start of a statement, or made loop variables.
std::vector<Text> localsOf(const Lexer& lexer, const FunctionInfo& function) {
  const StatementWords& words = statementWords();
  std::vector<Text> locals;
  int32_t previous = function.lexemDeclarationFinish;
  bool inVariables = false;
  for (int32_t i = function.lexemDeclarationFinish + 1; i < function.lexemFinish; ++i) {
    const Lexem* lexem = lexer.lexemAt(i);
    if (lexem->kind == LexemKind::Comment)
      continue;
    const bool first = previous == function.lexemDeclarationFinish;
    const Lexem* before = lexer.lexemAt(previous);
    previous = i;
    if (isDelimiter(lexer, lexem, u';'))
      inVariables = false;
    if (lexem->kind != LexemKind::Word)
      continue;
    if (isWordIn(lexer, lexem, words.variables)) {
      inVariables = true;
      continue;
    }
    const bool statementStart =
        first || isDelimiter(lexer, before, u';') || isDelimiter(lexer, before, u':') ||
        before->kind == LexemKind::PreprocessorLine || before->kind == LexemKind::Directive82Line ||
        isWordIn(lexer, before, words.statementStart) || isWordIn(lexer, before, words.loopFor);
    const bool assigned =
        statementStart &&
        isDelimiter(lexer, lexer.lexemAt(lexer.nextSignificant(i, lexer.count())), u'=');
    const bool declared = inVariables && (isWordIn(lexer, before, words.variables) ||
                                          isDelimiter(lexer, before, u','));
    if (assigned || declared || isWordIn(lexer, before, words.loopEach))
      addLocal(locals, lexer.textOf(*lexem));
  }
  return locals;
}

}  // namespace

ModuleFacts moduleFacts(const Lexer& lexer, const ModuleModel& model) {
  ModuleFacts facts;
  // The layout-free digests are computed all at once, so that the lanes share the work: the
  // module's, its blocks' and each definition's, which leaves out the definition's name.
  const LayoutFreeText text(lexer);
  std::vector<JoinedStretch> stretches = {text.lexems(0, lexer.count() - 1)};
  std::vector<DigestText*> results = {&facts.bodyMD5};
  const std::pair<const BlockInfo&, DigestText&> blocks[] = {{model.startBlock, facts.startBodyMD5},
                                                             {model.endBlock, facts.endBodyMD5}};
  for (const auto& [block, result] : blocks) {
    if (block.exists) {
      stretches.push_back(text.lexems(block.firstLexem, block.lastLexem));
      results.push_back(&result);
    }
  }
  facts.definitions.resize(model.functions.size());
  for (size_t i = 0; i < model.functions.size(); ++i) {
    const FunctionInfo& function = model.functions[i];
    const int32_t name = lexer.nextSignificant(function.lexemStart, lexer.count());
    stretches.push_back(text.lexems(function.lexemStart, function.lexemFinish, name));
    results.push_back(&facts.definitions[i].bodyMD5);
    facts.definitions[i].locals = localsOf(lexer, function);
  }
  std::vector<DigestText> digests = brenn::digests(stretches);
  for (size_t i = 0; i < digests.size(); ++i)
    *results[i] = std::move(digests[i]);
  return facts;
}

void collectFacts(ModuleAnalyzer& analyzer, ModuleFacts& facts) {
  analyzer.setLexemReader([&facts](const Lexer& lexer, const ModuleModel& model) {
    facts = moduleFacts(lexer, model);
  });
}

}  // namespace brenn::config
