// The built-in vocabulary, each word in its Russian and its English form, and the call patterns.
#include "analyzer/language_tables.h"

#include <initializer_list>
#include <iterator>

#include "analyzer/lexer.h"
#include "analyzer/metadata_kinds.h"
#include "platform/letters.h"

namespace brenn {
namespace {

// Holds the built-in words, call patterns and condition tokens as constant tables and answers
// look-ups on them. The constructor feeds the word rows and the metadata kinds through `addWords`,
// which fills two structures side by side: one name list tagged by word list, and a filter of
// first units and lengths for each list. Only then can the combined filter for the definition
// words be made from them. Patterns and condition tokens are used straight from their arrays, and
// static assertions tie the patterns to the positions and delimiters declared in the header.
struct WordRow {
  WordList list;
  TextView russian;
  TextView english;
};

// A word needed in several lists has a row for each, as "Для" has for LoopStarts and
// BeforeExpression. The directive rows keep their ampersand because the directive checker looks up
// the whole line, ampersand included.
constexpr WordRow kWords[] = {
    {WordList::MetadataRoot, u"Метаданные", u"Metadata"},
    // The kind and collection words are those of metadata_kinds.

    {WordList::SearchFunctions, u"Тип", u"Type"},
    {WordList::SearchFunctions, u"ПолучитьОбщуюФорму", u"GetCommonForm"},
    {WordList::SearchFunctions, u"ПолучитьОбщийМакет", u"GetCommonTemplate"},
    {WordList::SearchFunctions, u"Действие", u"Action"},
    {WordList::SearchFunctions, u"ПодключитьОбработчикОжидания", u"AttachIdleHandler"},
    {WordList::SearchFunctions, u"ПодключитьОбработчикОповещения", u"AttachNotificationHandler"},
    {WordList::SearchFunctions, u"Выполнить", u"Execute"},
    {WordList::SearchFunctions, u"ПолучитьФорму", u"GetForm"},
    {WordList::SearchFunctions, u"ПолучитьМакет", u"GetTemplate"},
    {WordList::SearchFunctions, u"ОтключитьОбработчикОжидания", u"DetachIdleHandler"},
    {WordList::SearchFunctions, u"ОтключитьОбработчикОповещения", u"DetachNotificationHandler"},

    {WordList::LoopStarts, u"Для", u"For"},
    {WordList::LoopStarts, u"Пока", u"While"},
    {WordList::LoopEnds, u"КонецЦикла", u"EndDo"},

    {WordList::BeforeExpression, u"Для", u"For"},
    {WordList::BeforeExpression, u"Пока", u"While"},
    {WordList::BeforeExpression, u"Если", u"If"},
    {WordList::BeforeExpression, u"ИначеЕсли", u"ElsIf"},
    {WordList::BeforeExpression, u"Каждого", u"Each"},
    {WordList::BeforeExpression, u"И", u"And"},
    {WordList::BeforeExpression, u"ИЛИ", u"Or"},
    {WordList::BeforeExpression, u"НЕ", u"Not"},
    {WordList::AfterExpression, u"Тогда", u"Then"},
    {WordList::AfterExpression, u"Цикл", u"Do"},
    {WordList::AfterExpression, u"И", u"And"},
    {WordList::AfterExpression, u"ИЛИ", u"OR"},

    {WordList::CalculationRegisters, u"РегистрыРасчета", u"CalculationRegisters"},
    {WordList::Recalculations, u"Перерасчеты", u"Recalculations"},
    {WordList::Function, u"Функция", u"Function"},
    {WordList::EndFunction, u"КонецФункции", u"EndFunction"},
    {WordList::Procedure, u"Процедура", u"Procedure"},
    {WordList::EndProcedure, u"КонецПроцедуры", u"EndProcedure"},
    {WordList::Export, u"Экспорт", u"Export"},
    // The English modules write "Val" before by-value parameters; "Value" is a common
    // parameter name there.
    {WordList::ByValue, u"Знач", u"Val"},
    {WordList::EmptyRef, u"ПустаяСсылка", u"EmptyRef"},

    {WordList::If, u"Если", u"If"},
    {WordList::ElseIf, u"ИначеЕсли", u"ElsIf"},
    {WordList::Else, u"Иначе", u"Else"},
    {WordList::EndIf, u"КонецЕсли", u"EndIf"},
    {WordList::Then, u"Тогда", u"Then"},

    {WordList::AtClient, u"&НаКлиенте", u"&AtClient"},
    {WordList::AtServer, u"&НаСервере", u"&AtServer"},
    {WordList::AtServerNoContext, u"&НаСервереБезКонтекста", u"&AtServerNoContext"},
    {WordList::AtClientAtServerNoContext, u"&НаКлиентеНаСервереБезКонтекста",
     u"&AtClientAtServerNoContext"},
    {WordList::AtClientAtServer, u"&НаКлиентеНаСервере", u"&AtClientAtServer"},
};

// The order decides: "ИЛИ" stands before "И", so that it is never read as "И" followed by "ЛИ".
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

// The closing `notSymbol` makes the follower part of the match, so the same text with an opening
// bracket after it is refused.
constexpr PatternElement kRootByString[] = {
    listedWord(WordList::MetadataRoot),
    symbol(u'.'),
    listedWord(WordList::MetadataCollections),
    symbol(u'['),
    anyString(),
    symbol(u']'),
    notSymbol(u'('),
};
constexpr PatternElement kRootByName[] = {
    listedWord(WordList::MetadataRoot),
    symbol(u'.'),
    listedWord(WordList::MetadataCollections),
    symbol(u'.'),
    anyWord(),
    notSymbol(u'('),
};
// The same elements as the last four of `kRootByName`, so the tail of a text with the root word
// has this shape too.
constexpr PatternElement kCollectionObject[] = {
    listedWord(WordList::MetadataCollections),
    symbol(u'.'),
    anyWord(),
    notSymbol(u'('),
};
// No word is put into CommonModules here, so `has` answers false for that list. Without a
// `notSymbol` at the end, whatever follows the second word is left open.
constexpr PatternElement kCommonModuleCall[] = {
    listedWord(WordList::CommonModules),
    symbol(u'.'),
    anyWord(),
};
// Ends at the bracket itself; the arguments lie outside the match.
constexpr PatternElement kSearchedCall[] = {
    listedWord(WordList::SearchFunctions),
    symbol(u'('),
};
constexpr PatternElement kRecalculation[] = {
    listedWord(WordList::CalculationRegisters), symbol(u'.'), anyWord(), symbol(u'.'),
    listedWord(WordList::Recalculations),       symbol(u'.'), anyWord(), notSymbol(u'('),
};

// These positions are plain numbers in the header. An element inserted ahead of one shifts it, and
// the build stops here instead of a match being read at the wrong lexem.
static_assert(kRootByString[kRootByStringLiteral].kind == PatternKind::AnyString);
static_assert(kRootByName[kRootByNameFollower].kind == PatternKind::NotSymbol);
static_assert(kCollectionObject[kCollectionObjectName].kind == PatternKind::AnyWord);
static_assert(kCollectionObject[kCollectionObjectFollower].kind == PatternKind::NotSymbol);
static_assert(kCommonModuleCall[kCommonModuleFunction].kind == PatternKind::AnyWord);
static_assert(kSearchedCall[kSearchedCallBracket].symbol == u'(');
static_assert(kRecalculation[kRecalculationFollower].kind == PatternKind::NotSymbol);

// In the order of PatternName.
constexpr CallPattern kPatterns[] = {
    CallPattern(kRootByString),     CallPattern(kRootByName),   CallPattern(kCollectionObject),
    CallPattern(kCommonModuleCall), CallPattern(kSearchedCall), CallPattern(kRecalculation),
};
// Checks the count only: two patterns swapped in the array would still pass, so the order has to
// be kept by hand.
static_assert(std::size(kPatterns) == kPatternCount);

// Element 1 is the one right after the first word: "." in `kRootByName`, "(" in `kSearchedCall`.
constexpr bool followsWithADelimiter(const CallPattern& pattern) {
  const PatternElement& second = pattern.element(1);
  return second.kind == PatternKind::Symbol &&
         (second.symbol == kPatternFollowers[0] || second.symbol == kPatternFollowers[1]);
}
// The indices are written out, so a new pattern needs its own term here.
static_assert(followsWithADelimiter(kPatterns[0]) && followsWithADelimiter(kPatterns[1]) &&
              followsWithADelimiter(kPatterns[2]) && followsWithADelimiter(kPatterns[3]) &&
              followsWithADelimiter(kPatterns[4]) && followsWithADelimiter(kPatterns[5]));

bool isDelimiterAmong(const Lexem& lexem, TextView characters) {
  return lexem.delimiter != 0 && characters.find(lexem.delimiter) != TextView::npos;
}

// The length check comes first because the loop indexes `text` up to the prefix's length.
bool startsWithIgnoringCase(TextView text, TextView prefix) {
  if (text.size() < prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (platform::upperUnit(text[i]) != platform::upperUnit(prefix[i]))
      return false;
  }
  return true;
}

}  // namespace

const LanguageTables& LanguageTables::shared() {
  // Initialisation of a local static is thread-safe, so simultaneous first calls still build one
  // instance.
  static const LanguageTables tables;
  return tables;
}

LanguageTables::LanguageTables() {
  for (const WordRow& row : kWords)
    addWords(row.list, {row.russian, row.english});
  size_t kindCount = 0;
  // `kindCount` is filled in by this call and bounds the loop below.
  const MetadataKind* kinds = metadataKinds(kindCount);
  for (const MetadataKind* kind = kinds; kind != kinds + kindCount; ++kind) {
    // The two flags are tested separately: plural forms go to the collections, singular ones to
    // the kinds, and one kind may supply both.
    if (kind->isCollection)
      addWords(WordList::MetadataCollections, {kind->russianPlural, kind->englishPlural});
    if (kind->namesObjects)
      addWords(WordList::MetadataKinds, {kind->russianSingular, kind->englishSingular});
  }
  // Has to stay last: it copies from the per-list filters, and words added afterwards would be
  // missing from it.
  definitionWords_ = admissionOf(kDefinitionWordLists);
}

void LanguageTables::addWords(WordList list, std::initializer_list<TextView> words) {
  for (TextView word : words) {
    // Both structures must get the word. `has` asks the filter first, so a word present only in
    // `words_` would never be found.
    words_.add(word, listBit(list));
    admissions_[static_cast<size_t>(list)].add(word);
  }
}

// The result may admit words of none of the lists. With "Процедура" counted in, slot 31 (1055
// modulo 64) has bit 9 set, so "Параметры", also nine letters from "П", passes and is turned away
// only by the look-up.
FirstUnitLengths LanguageTables::admissionOf(uint64_t lists) const {
  FirstUnitLengths admission;
  for (size_t list = 0; list < admissions_.size(); ++list) {
    // The bit position is the list's enumerator value, which has to agree with `listBit` and stay
    // below 64.
    if (lists & (uint64_t{1} << list))
      admission.add(admissions_[list]);
  }
  return admission;
}

// There is no range check, so `Count` must not be passed.
const CallPattern& LanguageTables::pattern(PatternName name) const {
  return kPatterns[static_cast<size_t>(name)];
}

// The first entry that fits wins. The pointer leads into the constant table and stays valid; an
// empty text gives null, since no token is empty.
const ConditionToken* LanguageTables::conditionTokenAt(TextView text) {
  for (const ConditionToken& token : kConditionTokens) {
    if (startsWithIgnoringCase(text, token.text))
      return &token;
  }
  return nullptr;
}

// Words are judged by the list alone, other lexems by their delimiter. Closing brackets and "."
// count here but not in `precedesExpression`, while operators such as "+" count in both.
bool LanguageTables::followsExpression(const Lexer& lexer, const Lexem& lexem) const {
  if (lexem.kind == LexemKind::Word)
    return has(WordList::AfterExpression, lexer.textOf(lexem));
  return isDelimiterAmong(lexem, u"=+-*/%)],<>.");
}

// Opening brackets count only on this side, as does "НЕ" among the words; "И" and "ИЛИ" are in
// both lists because they join two expressions.
bool LanguageTables::precedesExpression(const Lexer& lexer, const Lexem& lexem) const {
  if (lexem.kind == LexemKind::Word)
    return has(WordList::BeforeExpression, lexer.textOf(lexem));
  return isDelimiterAmong(lexem, u"=+-*/%([,<>");
}

}  // namespace brenn
