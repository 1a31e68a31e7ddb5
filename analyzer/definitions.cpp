// The definitions pass: walks the top-level lexems, reads each procedure and function
// header with its parameters and finds the keyword that closes it.
#include "analyzer/definitions.h"

#include <vector>

#include "analyzer/char_classes.h"
#include "analyzer/digest.h"
#include "analyzer/directives82.h"
#include "analyzer/language_tables.h"
#include "analyzer/lexer.h"
#include "analyzer/module_model.h"

namespace brenn {

namespace {

class DefinitionWalker {
 public:
  DefinitionWalker(Lexer& lexer, const LanguageTables& tables, ModuleModel& model)
      : model_(model),
        lexer_(lexer),
        tables_(tables),
        keywords_(tables, kDefinitionWordLists),
        directives_(tables, model.is82),
        candidates_(lexer.definitionCandidates()),
        firstFunction_(model.functions.size()) {}

  bool walk();
  // Digests of every definition found, asked for once the walk has ended.
  void digestDefinitions(DigestBatch& digests);

 private:
  bool parseDefinition(int32_t keyword, bool isFunction, int32_t& closing);
  // The name after the opening keyword; marks its lexem as declared.
  bool readName(int32_t keyword, FunctionInfo& info, int32_t& nameLexem);
  bool parseParameters(int32_t open, int32_t nameLexem, FunctionInfo& info, int32_t& close);
  bool parseParameter(int32_t before, int32_t after, int32_t nameLexem, FunctionInfo& info);
  bool findClosing(int32_t from, int32_t nameLexem, FunctionInfo& info);
  // Fills the lines of a complete definition and keeps it.
  void appendRecord(FunctionInfo& info);

  // The first candidate (Lexer::definitionCandidates) at or after lexem `from`, or -1: the walk
  // asks in the order of the lexems. The lexems at depth 0 that are no candidate neither open nor
  // close a definition nor carry a directive, so the walk passes over them.
  int32_t candidateFrom(int32_t from) {
    while (nextCandidate_ < candidates_.size() && candidates_[nextCandidate_] < from)
      ++nextCandidate_;
    if (nextCandidate_ == candidates_.size())
      return -1;
    lexer_.prefetchAhead(candidates_, nextCandidate_, kHeaderLexems);
    return candidates_[nextCandidate_];
  }
  TextView textAt(int32_t i) const { return lexer_.textOf(*lexer_.lexemAt(i)); }
  int32_t nextAt(int32_t i) const { return lexer_.lexemAt(i)->nextAtDepth; }
  bool isWordAt(int32_t i) const {
    const Lexem* lexem = lexer_.lexemAt(i);
    return lexem != nullptr && lexem->kind == LexemKind::Word;
  }
  bool isDelimiterAt(int32_t i, char16_t c) const {
    const Lexem* lexem = lexer_.lexemAt(i);
    return lexem != nullptr && lexem->delimiter == c;
  }
  // A keyword written after a dot is a member name, not a keyword.
  bool followsDot(int32_t i) const { return lexer_.isDotAt(i - 1); }
  // The keyword lists that hold the word at i: none unless it is a word not after a dot.
  uint64_t keywordListsAt(int32_t i) const {
    const Lexem* lexem = lexer_.lexemAt(i);
    if (lexem == nullptr || lexem->kind != LexemKind::Word)
      return 0;
    // The look-up turns most words away by their length alone, before the dot is looked at.
    const uint64_t lists = keywords_.listsOf(lexer_.textOf(*lexem), lexem->firstSlot);
    return lists != 0 && !followsDot(i) ? lists : 0;
  }

  // The lexems after a keyword that a usual header takes: name, brackets, a few parameters.
  static constexpr size_t kHeaderLexems = 12;
  static constexpr uint64_t kOpeningLists =
      listBit(WordList::Procedure) | listBit(WordList::Function);

  ModuleModel& model_;
  Lexer& lexer_;
  const LanguageTables& tables_;
  // The words that open and close definitions, asked about together.
  const ListGroup keywords_;
  // The directive line met last before the next definition.
  CompilationDirectiveChecker directives_;
  const std::vector<int32_t>& candidates_;
  // The first candidate candidateFrom may give next.
  size_t nextCandidate_ = 0;
  // The text of each definition the walk keeps, from its keyword to its closing word, taken
  // while their lexems are at hand, and where the first of them lies in the model.
  std::vector<TextView> digested_;
  const size_t firstFunction_;
};

bool DefinitionWalker::walk() {
  directives_.clear();
  for (int32_t i = candidateFrom(0); i >= 0; i = candidateFrom(i + 1)) {
    if (followsDot(i))
      continue;
    if (!directives_.check(lexer_, *lexer_.lexemAt(i))) {
      model_.addMessageAt(lexer_.positionOf(i), directives_.errorText().view());
    }
    // The misspelt "Не предвиденное" is the system's own message text, kept on purpose.
    const uint64_t lists = keywordListsAt(i);
    if (lists & listBit(WordList::EndProcedure)) {
      return model_.errorText.failAt(lexer_.positionOf(i),
                                     u"Не предвиденное появление КонецПроцедуры в строке %d",
                                     lexer_.lineOf(i));
    }
    if (lists & listBit(WordList::EndFunction)) {
      return model_.errorText.failAt(lexer_.positionOf(i),
                                     u"Не предвиденное появление КонецФункции в строке %d",
                                     lexer_.lineOf(i));
    }
    if (!(lists & kOpeningLists))
      continue;
    int32_t closing = 0;
    if (!parseDefinition(i, (lists & listBit(WordList::Function)) != 0, closing))
      return false;
    i = closing;
  }
  return true;
}

// definition := keyword name "(" parameters ")" ["Экспорт"] body closing-keyword
bool DefinitionWalker::parseDefinition(int32_t keyword, bool isFunction, int32_t& closing) {
  FunctionInfo info;
  info.isFunction = isFunction;
  info.lexemStart = keyword;
  info.contextMask = lexer_.contextMaskOf(keyword);
  info.directive82 = directives_.code();
  directives_.clear();

  int32_t nameLexem = 0;
  if (!readName(keyword, info, nameLexem))
    return false;
  int32_t open = lexer_.nextSignificant(nameLexem, lexer_.count());
  if (!isDelimiterAt(open, u'(')) {
    return model_.errorText.failAt(
        lexer_.positionOf(open >= 0 ? open : nameLexem),
        u"В строке после имени функции (процедуры) %s должна идти скобка '('", info.name);
  }
  int32_t close = 0;
  if (!parseParameters(open, nameLexem, info, close))
    return false;

  // A comment between the bracket and the export word hides the word.
  int32_t afterClose = nextAt(close);
  info.isExport =
      isWordAt(afterClose) && tables_.has(WordList::Export, NameKey(textAt(afterClose)));
  info.lexemDeclarationFinish = info.isExport ? afterClose : close;
  int32_t searchFrom = info.isExport ? nextAt(afterClose) : close;
  if (!findClosing(searchFrom, nameLexem, info))
    return false;

  closing = info.lexemFinish;
  appendRecord(info);
  return true;
}

bool DefinitionWalker::readName(int32_t keyword, FunctionInfo& info, int32_t& nameLexem) {
  nameLexem = lexer_.nextSignificant(keyword, lexer_.count());
  if (nameLexem < 0) {
    return model_.errorText.failAt(lexer_.positionOf(keyword),
                                   u"В строке %d после Функция (Процедура) должно идти имя",
                                   lexer_.lineOf(keyword));
  }
  if (!isWordAt(nameLexem) || !isCorrectName(textAt(nameLexem))) {
    return model_.errorText.failAt(
        lexer_.positionOf(nameLexem),
        u"В строке %d после Функция (Процедура) должно идти корректное имя",
        lexer_.lineOf(keyword));
  }
  info.name = Text(textAt(nameLexem));
  // The call finder passes over the declared name.
  lexer_.mutableLexemAt(nameLexem)->declaredName = true;
  return true;
}

void DefinitionWalker::appendRecord(FunctionInfo& info) {
  info.lineStart = lexer_.lineOf(info.lexemStart);
  info.lineDeclarationFinish = lexer_.lineOf(info.lexemDeclarationFinish);
  info.lineFinish = lexer_.lineOf(info.lexemFinish);
  const int32_t begin = lexer_.lexemAt(info.lexemStart)->begin;
  digested_.push_back(
      lexer_.moduleText().substr(begin, lexer_.lexemAt(info.lexemFinish)->end - begin));
  model_.functions.push_back(std::move(info));
}

void DefinitionWalker::digestDefinitions(DigestBatch& digests) {
  for (size_t k = 0; k < digested_.size(); ++k)
    digests.add(digested_[k], model_.functions[firstFunction_ + k].md5);
}

// parameters := [parameter {"," parameter}]
bool DefinitionWalker::parseParameters(int32_t open, int32_t nameLexem, FunctionInfo& info,
                                       int32_t& close) {
  // Room for every slot at once: the commas are counted along the links first.
  size_t slots = 1;
  for (int32_t comma = nextAt(open); isDelimiterAt(comma, u','); comma = nextAt(comma))
    ++slots;
  if (slots > 1)
    info.parameters.reserve(slots);
  int32_t previous = open;
  for (int32_t separator = nextAt(open);; separator = nextAt(separator)) {
    bool isComma = isDelimiterAt(separator, u',');
    if (!isComma && !isDelimiterAt(separator, u')')) {
      const Lexem* lexem = lexer_.lexemAt(separator);
      return model_.errorText.failAt(
          lexer_.positionOf(separator),
          u"В строке %d при разборе определения функции (процедуры) %s вместо символов ',' или "
          u"')' встретилось: %s",
          lexer_.lineOf(separator), info.name, lexem ? lexer_.textOf(*lexem) : TextView());
    }
    // Only empty brackets declare no parameter: any lexem between them, a comment too, makes
    // a slot, and an empty slot before a comma is a parameter without a name.
    bool emptyBrackets = !isComma && previous == open && separator == open + 1;
    if (!emptyBrackets && !parseParameter(previous, separator, nameLexem, info))
      return false;
    previous = separator;
    if (!isComma)
      break;
  }
  close = previous;
  return true;
}

// parameter := ["Знач"] name ["=" default-value]
bool DefinitionWalker::parseParameter(int32_t before, int32_t after, int32_t nameLexem,
                                      FunctionInfo& info) {
  int32_t nameLine = lexer_.lineOf(nameLexem);
  int32_t number = static_cast<int32_t>(info.parameters.size()) + 1;
  ParameterInfo parameter;
  int32_t name = lexer_.nextSignificant(before, after);
  if (name >= 0 && tables_.has(WordList::ByValue, NameKey(textAt(name)))) {
    parameter.byValue = true;
    name = lexer_.nextSignificant(name, after);
  }
  if (name < 0) {
    return model_.errorText.failAt(lexer_.positionOf(after),
                                   u"В строке %d у функции %s не задано имя параметра %d", nameLine,
                                   info.name, number);
  }
  parameter.name = Text(textAt(name));
  if (!isCorrectName(parameter.name)) {
    return model_.errorText.failAt(
        lexer_.positionOf(name),
        u"В строке %d у функции (процедуры) %s неверное имя параметра %d: %s", nameLine, info.name,
        number, parameter.name);
  }
  int32_t equals = lexer_.nextSignificant(name, after);
  if (equals >= 0) {
    if (textAt(equals)[0] != u'=') {
      return model_.errorText.failAt(
          lexer_.positionOf(equals),
          u"В строке %d у функции %s после имени параметра № %d %s должен идти знак равенства",
          nameLine, info.name, number, parameter.name);
    }
    int32_t value = lexer_.nextSignificant(equals, after);
    if (value < 0) {
      return model_.errorText.failAt(
          lexer_.positionOf(equals),
          u"В строке %d у функции %s после имени параметра № %d %s и знак равенства должно "
          u"идти значение по умолчанию",
          nameLine, info.name, number, parameter.name);
    }
    parameter.defaultValue = lexer_.textOfRange(value, after - 1);
  }
  info.parameters.push_back(std::move(parameter));
  return true;
}

// The body ends at the first closing keyword of the definition's own sort at depth 0.
bool DefinitionWalker::findClosing(int32_t from, int32_t nameLexem, FunctionInfo& info) {
  const uint64_t ownEnd = listBit(info.isFunction ? WordList::EndFunction : WordList::EndProcedure);
  for (int32_t i = from >= 0 ? candidateFrom(from) : -1; i >= 0; i = candidateFrom(i + 1)) {
    const uint64_t lists = keywordListsAt(i);
    if (lists & ~ownEnd) {
      return model_.errorText.failAt(
          lexer_.positionOf(i),
          u"В строке %d непредвиденное появление %s, ожидается закрытие определения функции "
          u"(процедуры) %s из строки %d",
          lexer_.lineOf(i), textAt(i), info.name, lexer_.lineOf(nameLexem));
    }
    if (lists & ownEnd) {
      info.lexemFinish = i;
      return true;
    }
  }
  return model_.errorText.failAt(lexer_.positionOf(nameLexem),
                                 u"Не найдено завершение функции (процедуры) %s из строки %d",
                                 info.name, lexer_.lineOf(nameLexem));
}

}  // namespace

bool findDefinitions(Lexer& lexer, const LanguageTables& tables, ModuleModel& model) {
  DigestBatch digests;
  const bool found = findDefinitions(lexer, tables, model, digests);
  digests.run();
  return found;
}

bool findDefinitions(Lexer& lexer, const LanguageTables& tables, ModuleModel& model,
                     DigestBatch& digests) {
  DefinitionWalker walker(lexer, tables, model);
  // The definitions found before a failure keep their digests too.
  const bool found = walker.walk();
  walker.digestDefinitions(digests);
  return found;
}

}  // namespace brenn
