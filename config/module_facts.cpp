// Module facts: one walk over the lexems of each definition and block.
#include "config/module_facts.h"

#include "analyzer/lexer.h"
#include "analyzer/module_analyzer.h"
#include "analyzer/module_model.h"
#include "analyzer/name_list.h"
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

// Appends the lexem's text with CR LF as LF, and a comment without its trailing blanks.
void appendNormalised(Text& out, TextView text, bool isComment) {
  if (isComment) {
    const size_t last = text.find_last_not_of(u" \t\r\n");
    text = text.substr(0, last == TextView::npos ? 0 : last + 1);
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n'))
      out += text[i];
  }
}

// The digest of lexems first..last without `skip`, one space between lexems whatever stood
// there.
DigestText layoutFreeDigest(const Lexer& lexer, int32_t first, int32_t last, int32_t skip) {
  Text joined;
  for (int32_t i = first; i <= last; ++i) {
    const Lexem* lexem = lexer.lexemAt(i);
    if (i == skip || !lexem)
      continue;
    appendNormalised(joined, lexer.textOf(*lexem), lexem->kind == LexemKind::Comment);
    joined += u' ';
  }
  return digest(joined);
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

DigestText blockDigest(const Lexer& lexer, const BlockInfo& block) {
  return block.exists ? layoutFreeDigest(lexer, block.firstLexem, block.lastLexem, -1)
                      : DigestText();
}

}  // namespace

ModuleFacts moduleFacts(const Lexer& lexer, const ModuleModel& model) {
  ModuleFacts facts;
  for (const FunctionInfo& function : model.functions) {
    const int32_t name = lexer.nextSignificant(function.lexemStart, lexer.count());
    facts.definitions.push_back(
        {layoutFreeDigest(lexer, function.lexemStart, function.lexemFinish, name),
         localsOf(lexer, function)});
  }
  facts.bodyMD5 = layoutFreeDigest(lexer, 0, lexer.count() - 1, -1);
  facts.startBodyMD5 = blockDigest(lexer, model.startBlock);
  facts.endBodyMD5 = blockDigest(lexer, model.endBlock);
  return facts;
}

void collectFacts(ModuleAnalyzer& analyzer, ModuleFacts& facts) {
  analyzer.setLexemReader([&facts](const Lexer& lexer, const ModuleModel& model) {
    facts = moduleFacts(lexer, model);
  });
}

}  // namespace brenn::config
