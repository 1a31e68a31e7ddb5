// The built-in vocabulary, each keyword in its Russian and its English form.
#include "analyzer/language_tables.h"

#include <initializer_list>

#include "analyzer/lexer.h"

namespace brenn {
namespace {

void addAll(NameList& list, std::initializer_list<TextView> names) {
  for (TextView name : names)
    list.add(name);
}

bool isDelimiterAmong(const Lexer& lexer, const Lexem& lexem, TextView characters) {
  return lexem.kind == LexemKind::Delimiter &&
         characters.find(lexer.textOf(lexem)[0]) != TextView::npos;
}

}  // namespace

LanguageTables::LanguageTables() {
  CallPattern& rootByString = patterns[0];
  rootByString.addListedWord(metadataRoot);
  rootByString.addSymbol(u'.');
  rootByString.addListedWord(metadataCollections);
  rootByString.addSymbol(u'[');
  rootByString.addAnyString();
  rootByString.addSymbol(u']');
  rootByString.addNotSymbol(u'(');

  CallPattern& rootByName = patterns[1];
  rootByName.addListedWord(metadataRoot);
  rootByName.addSymbol(u'.');
  rootByName.addListedWord(metadataCollections);
  rootByName.addSymbol(u'.');
  rootByName.addAnyWord();
  rootByName.addNotSymbol(u'(');

  CallPattern& collectionByName = patterns[2];
  collectionByName.addListedWord(metadataCollections);
  collectionByName.addSymbol(u'.');
  collectionByName.addAnyWord();
  collectionByName.addNotSymbol(u'(');

  CallPattern& commonModuleCall = patterns[3];
  commonModuleCall.addListedWord(commonModules);
  commonModuleCall.addSymbol(u'.');
  commonModuleCall.addAnyWord();

  CallPattern& searchedCall = patterns[4];
  searchedCall.addListedWord(searchFunctions);
  searchedCall.addSymbol(u'(');

  CallPattern& recalculation = patterns[5];
  recalculation.addListedWord(calculationRegistersWord);
  recalculation.addSymbol(u'.');
  recalculation.addAnyWord();
  recalculation.addSymbol(u'.');
  recalculation.addListedWord(recalculationsWord);
  recalculation.addSymbol(u'.');
  recalculation.addAnyWord();
  recalculation.addNotSymbol(u'(');

  addAll(metadataRoot, {u"Метаданные", u"Metadata"});
  addAll(metadataKinds, {u"КритерийОтбора",
                         u"FilterCriterion",
                         u"ПланОбмена",
                         u"ExchangePlan",
                         u"Справочник",
                         u"Catalog",
                         u"Документ",
                         u"Document",
                         u"Последовательность",
                         u"Sequence",
                         u"ЖурналДокументов",
                         u"DocumentJournal",
                         u"Перечисление",
                         u"Enum",
                         u"ПланВидовХарактеристик",
                         u"ChartOfCharacteristicTypes",
                         u"ПланСчетов",
                         u"ChartOfAccounts",
                         u"ПланВидовРасчета",
                         u"ChartOfCalculationTypes",
                         u"РегистрСведений",
                         u"InformationRegister",
                         u"РегистрНакопления",
                         u"AccumulationRegister",
                         u"РегистрБухгалтерии",
                         u"AccountingRegister",
                         u"РегистрРасчета",
                         u"CalculationRegister",
                         u"БизнесПроцесс",
                         u"BusinessProcess",
                         u"Задача",
                         u"Task"});
  addAll(metadataCollections, {u"ПараметрыСеанса",
                               u"SessionParameters",
                               u"ПланыОбмена",
                               u"ExchangePlans",
                               u"КритерииОтбора",
                               u"FilterCriteria",
                               u"ОбщиеФормы",
                               u"CommonForms",
                               u"ОбщиеМакеты",
                               u"CommonTemplates",
                               u"БиблиотекаКартинок",
                               u"PictureLib",
                               u"Константы",
                               u"Constants",
                               u"Справочники",
                               u"Catalogs",
                               u"Документы",
                               u"Documents",
                               u"Последовательности",
                               u"Sequences",
                               u"ЖурналыДокументов",
                               u"DocumentJournals",
                               u"Перечисления",
                               u"Enums",
                               u"Отчеты",
                               u"Reports",
                               u"Обработки",
                               u"DataProcessors",
                               u"ПланыВидовХарактеристик",
                               u"ChartsOfCharacteristicTypes",
                               u"ПланыСчетов",
                               u"ChartsOfAccounts",
                               u"ПланыВидовРасчета",
                               u"ChartsOfCalculationTypes",
                               u"РегистрыСведений",
                               u"InformationRegisters",
                               u"РегистрыНакопления",
                               u"AccumulationRegisters",
                               u"РегистрыБухгалтерии",
                               u"AccountingRegisters",
                               u"РегистрыРасчета",
                               u"CalculationRegisters",
                               u"БизнесПроцессы",
                               u"BusinessProcesses",
                               u"Задачи",
                               u"Tasks"});
  addAll(functionWords, {u"Функция", u"Function"});
  addAll(endFunctionWords, {u"КонецФункции", u"EndFunction"});
  addAll(procedureWords, {u"Процедура", u"Procedure"});
  addAll(endProcedureWords, {u"КонецПроцедуры", u"EndProcedure"});
  addAll(exportWords, {u"Экспорт", u"Export"});
  // The English modules write "Val" before by-value parameters; "Value" is a common
  // parameter name there.
  addAll(byValueWords, {u"Знач", u"Val"});
  addAll(calculationRegistersWord, {u"РегистрыРасчета", u"CalculationRegisters"});
  addAll(recalculationsWord, {u"Перерасчеты", u"Recalculations"});
  addAll(searchFunctions, {u"Тип",
                           u"Type",
                           u"ПолучитьОбщуюФорму",
                           u"GetCommonForm",
                           u"ПолучитьОбщийМакет",
                           u"GetCommonTemplate",
                           u"Действие",
                           u"Action",
                           u"ПодключитьОбработчикОжидания",
                           u"AttachIdleHandler",
                           u"ПодключитьОбработчикОповещения",
                           u"AttachNotificationHandler",
                           u"Выполнить",
                           u"Execute",
                           u"ПолучитьФорму",
                           u"GetForm",
                           u"ПолучитьМакет",
                           u"GetTemplate",
                           u"ОтключитьОбработчикОжидания",
                           u"DetachIdleHandler",
                           u"ОтключитьОбработчикОповещения",
                           u"DetachNotificationHandler"});
  addAll(loopStarts, {u"Для", u"For", u"Пока", u"While"});
  addAll(loopEnds, {u"КонецЦикла", u"EndDo"});
  addAll(beforeExpressionWords,
         {u"Для", u"For", u"Пока", u"While", u"Если", u"If", u"ИначеЕсли", u"ElsIf", u"Каждого",
          u"Each", u"И", u"And", u"ИЛИ", u"Or", u"НЕ", u"Not"});
  addAll(afterExpressionWords, {u"Тогда", u"Then", u"Цикл", u"Do", u"И", u"And", u"ИЛИ", u"OR"});
}

bool LanguageTables::followsExpression(const Lexer& lexer, const Lexem& lexem) const {
  if (lexem.kind == LexemKind::Word)
    return afterExpressionWords.contains(lexer.textOf(lexem));
  return isDelimiterAmong(lexer, lexem, u"=+-*/%)],<>.");
}

bool LanguageTables::precedesExpression(const Lexer& lexer, const Lexem& lexem) const {
  if (lexem.kind == LexemKind::Word)
    return beforeExpressionWords.contains(lexer.textOf(lexem));
  return isDelimiterAmong(lexer, lexem, u"=+-*/%([,<>");
}

}  // namespace brenn
