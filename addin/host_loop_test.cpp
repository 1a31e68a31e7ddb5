// A test that plays the host: members found by their Russian names and called with arrays of
// host values only, the whole analysis read back and compared with the command's JSON report.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "addin/dispatch.h"
#include "analyzer/lexer.h"
#include "analyzer/module_analyzer.h"
#include "cli/brenn/command.h"
#include "cli/brenn/json_report.h"
#include "platform/test_files.h"

namespace brenn::addin {
namespace {

/// What a script of the host does with the object: it knows members only by name and
/// passes its numbers as doubles and its booleans as flags.
class Host {
 public:
  // `dispatch_` keeps a reference to `analyzer`, so the analyzer must outlive the Host.
  explicit Host(ModuleAnalyzer& analyzer) : dispatch_(analyzer) {}

  // A name that is not found, a procedure or a parameter that cannot be converted makes callAsFunc
  // return false. That is recorded as a failure under the member's name, and `result` goes back as
  // it was constructed, so the remaining members are still tried.
  Value call(TextView name, const std::vector<Value>& params = {}) {
    Value result;
    EXPECT_TRUE(dispatch_.callAsFunc(member(name), params, result)) << platform::utf16ToUtf8(name);
    return result;
  }
  // callAsProc refuses functions, so a member that changes from procedure to function fails here.
  void proc(TextView name, const std::vector<Value>& params = {}) {
    EXPECT_TRUE(dispatch_.callAsProc(member(name), params)) << platform::utf16ToUtf8(name);
  }

  // Takes the field that a Text result fills; for a member of another result type use number() or
  // flag().
  Text text(TextView name, const std::vector<Value>& params = {}) {
    return call(name, params).text;
  }
  // Serves Int32 and Int16 results alike. The cast loses nothing, because dispatch has already
  // narrowed the value to the member's result type.
  int32_t number(TextView name, const std::vector<Value>& params = {}) {
    return static_cast<int32_t>(call(name, params).integer);
  }
  bool flag(TextView name, const std::vector<Value>& params = {}) {
    return call(name, params).boolean;
  }
  // A double makes an indexed read pass through the conversion to a 32-bit integer: index(2) hands
  // over 2.0 and the member must see 2.
  static Value index(int32_t i) { return Value::ofDouble(i); }

 private:
  // The comparison is exact, letter case included. An unknown name gives -1, which fails here and
  // is then refused by the call as well.
  int32_t member(TextView name) {
    const int32_t number = MemberDispatch::findMethod(name);
    EXPECT_GE(number, 0) << platform::utf16ToUtf8(name);
    return number;
  }

  // Also holds the selections between calls, so one Host must serve both the selecting call and
  // the reads that follow it.
  MemberDispatch dispatch_;
};

// Selects function `i`, counted from 0, and then copies it field by field through members that
// take no function number.
FunctionInfo readFunction(Host& host, int32_t i) {
  // Must come first: the reads below answer for whichever function was selected last.
  EXPECT_TRUE(host.flag(u"ФункцияПолучитьИнформацию", {Host::index(i)}));
  FunctionInfo f;
  f.name = host.text(u"ФункцияИмя");
  f.isFunction = host.flag(u"ФункцияЭтоФункция");
  f.isExport = host.flag(u"ФункцияЭкспортная");
  f.contextMask = host.number(u"ФункцияФлаги");
  f.directive82 = host.number(u"ФункцияДирективы82");
  f.lexemStart = host.number(u"ФункцияЛексемаНачало");
  f.lexemDeclarationFinish = host.number(u"ФункцияЛексемаОкончаниеОписания");
  f.lexemFinish = host.number(u"ФункцияЛексемаОкончание");
  f.lineStart = host.number(u"ФункцияНомерСтрокиНачало");
  f.lineDeclarationFinish = host.number(u"ФункцияНомерСтрокиОкончаниеОписания");
  f.lineFinish = host.number(u"ФункцияНомерСтрокиОкончание");
  f.md5 = host.text(u"ФункцияХэш");
  const int32_t count = host.number(u"ФункцияПараметрыКоличество");
  for (int32_t j = 0; j < count; ++j) {
    // Braced initializers run left to right and fill the fields by position: name, default value,
    // by-value flag.
    f.parameters.push_back({host.text(u"ФункцияПараметрИмя", {Host::index(j)}),
                            host.text(u"ФункцияПараметрЗначениеПоУмолчанию", {Host::index(j)}),
                            host.flag(u"ФункцияПараметрПоЗначению", {Host::index(j)})});
  }
  return f;
}

// Blocks need no selection: the flag passed with each read picks the start block (true) or the end
// block (false).
BlockInfo readBlock(Host& host, bool ofStart) {
  const std::vector<Value> which = {Value::ofBool(ofStart)};
  BlockInfo block;
  // The reads below are made even when the block does not exist, so those members must accept the
  // call in that case too.
  block.exists = host.flag(u"БлокСуществует", which);
  block.firstLexem = host.number(u"БлокЛексемаНачало", which);
  block.lastLexem = host.number(u"БлокЛексемаОкончание", which);
  block.firstLine = host.number(u"БлокНомерСтрокиНачало", which);
  block.lastLine = host.number(u"БлокНомерСтрокиОкончание", which);
  block.digest = host.text(u"БлокХэш", which);
  return block;
}

// Works like readFunction, with a selection of its own kind. `definition` and `column` stay at
// their defaults here; the test fills them in before comparing.
CallInfo readCall(Host& host, int32_t i) {
  EXPECT_TRUE(host.flag(u"ВызовПолучитьИнформацию", {Host::index(i)}));
  CallInfo call;
  call.name = host.text(u"ВызовИмя");
  call.type = host.number(u"ВызовТип");
  call.cycle = host.number(u"ВызовЦикл");
  call.lexem = host.number(u"ВызовЛексема");
  call.line = host.number(u"ВызовНомерСтроки");
  call.needResult = host.flag(u"ВызовТребуетРезультат");
  call.asFunction = host.flag(u"ВызовКакФункция");
  const int32_t count = host.number(u"ВызовПараметрыКоличество");
  for (int32_t j = 0; j < count; ++j) {
    call.parameters.push_back(host.text(u"ВызовПараметр", {Host::index(j)}));
  }
  return call;
}

/// Everything the members give about the current module, gathered into a model of its own.
void readModel(Host& host, ModuleModel& model) {
  model.moduleDigest = host.text(u"МодульХэш");
  for (int32_t i = 0, n = host.number(u"ПредупрежденияКоличество"); i < n; ++i) {
    model.warnings.push_back(host.text(u"Предупреждение", {Host::index(i)}));
  }
  for (int32_t i = 0, n = host.number(u"ФункцииКоличество"); i < n; ++i) {
    model.functions.push_back(readFunction(host, i));
  }
  model.startBlock = readBlock(host, true);
  model.endBlock = readBlock(host, false);
  for (int32_t i = 0, n = host.number(u"СтрокиКоличество"); i < n; ++i) {
    // The three reads in the next statement depend on this selection, so it has to be renewed for
    // each string.
    EXPECT_TRUE(host.flag(u"СтрокаПолучитьИнформацию", {Host::index(i)}));
    model.strings.push_back({host.number(u"СтрокаЛексема"), host.number(u"СтрокаНомерСтроки"),
                             host.text(u"СтрокаЗначение")});
  }
  for (int32_t i = 0, n = host.number(u"ВызовыКоличество"); i < n; ++i) {
    model.calls.push_back(readCall(host, i));
  }
}

// Runs the command inside the test process and returns its standard output. Anything written to
// the error stream fails the test.
std::string commandReport(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  cli::runBrenn(args, out, err);
  EXPECT_EQ(err.str(), "");
  return out.str();
}

// Covers a byte order mark, CRLF line ends, nested region and condition directives, an omitted
// argument, a string literal continued on a second line, characters beyond Cyrillic, and a closing
// loop keyword with no loop open.
const char kRussianModule[] =
    "\xEF\xBB\xBF"
    "Перем Итог;\r\n"
    "#Область Расчеты\r\n"
    "#Если Сервер Тогда\r\n"
    "Процедура Обработать(Заказ, Знач СНДС = Истина) Экспорт\r\n"
    "  Для Каждого Стр Из Заказ.Товары Цикл\r\n"
    "    Стр.Цена = РаботаСЦенами.Цена(Стр.Номенклатура, , \"Розничная\");\r\n"
    "    Если Сумма(Стр) > 0 Тогда\r\n"
    "      Сообщить(Справочники.Товары.НайтиПоКоду(Стр.Код));\r\n"
    "    КонецЕсли;\r\n"
    "  КонецЦикла;\r\n"
    "  Запрос = Новый Запрос(\"ВЫБРАТЬ * ИЗ Справочник.Товары\r\n"
    "  |ГДЕ Ссылка = &Ссылка\");\r\n"
    "  РаботаСЦенами.Обновить;\r\n"
    "КонецПроцедуры\r\n"
    "#КонецЕсли\r\n"
    "Функция Сумма(Стр, Коэф = 1)\r\n"
    "  Возврат Метаданные.Справочники[\"Товары\"] // примечание\r\n"
    "    + РегистрыРасчета.Зарплата.Перерасчеты.Основной;\r\n"
    "КонецФункции\r\n"
    "#КонецОбласти\r\n"
    "Выполнить(\"Обработать() // ✓ 中 €\");\r\n"
    "КонецЦикла;\r\n";

// The counterpart: no byte order mark, bare LF line ends, compilation directives on the procedures
// and no statements outside them.
const char kClientModule[] =
    "&НаКлиенте\n"
    "Процедура ПриОткрытии(Отказ)\n"
    "  ЗаполнитьНаСервере();\n"
    "  ПодключитьОбработчикОжидания(\"Обновить\", 5);\n"
    "КонецПроцедуры\n"
    "&НаСервере\n"
    "Процедура ЗаполнитьНаСервере()\n"
    "  Объект.Цена = РаботаСЦенами.ЦенаПоПрайсу(Объект.Номенклатура, ТекущаяДата());\n"
    "КонецПроцедуры\n";

TEST(HostLoopTest, MembersReadBackWhatTheCommandReports) {
  const struct {
    const char* name;
    const char* source;
    bool is82;
  } modules[] = {{"host_orders.txt", kRussianModule, false},
                 {"host_form.txt", kClientModule, true}};
  for (const auto& module : modules) {
    const std::string path =
        platform::utf16ToUtf8(platform::writeTestFile(module.name, module.source));

    // A new analyzer and Host for each module keep the 8.2 mode, registered names and selections
    // of one from reaching the next.
    ModuleAnalyzer analyzer;
    analyzer.setFindFacts(true);
    Host host(analyzer);
    if (module.is82) {
      host.proc(u"Установить82");
    }
    // The mode and the common module name are set before parsing and must match the `--82` and
    // `--common-module` options given to the command below, or the two reports would differ.
    host.proc(u"ДобавитьИмяОбщегоМодуля", {Value::ofText(u"РаботаСЦенами")});
    // The outcome is not asserted here: it goes into the report, so success or failure must agree
    // with the command's.
    const bool parsed = host.flag(u"ПрочитатьФайл", {Value::ofText(platform::utf8ToUtf16(path)),
                                                     Value::ofDouble(7), Value::ofBool(true)});
    EXPECT_EQ(host.text(u"ПолучитьТекстОшибки"), analyzer.getError());

    // Filled through the members rather than copied from the analyzer; otherwise the comparison
    // would say nothing about them.
    ModuleModel readBack(module.is82);
    readModel(host, readBack);
    // No member reads the places of the warnings; the command adds them from the analyzer.
    if (analyzer.model())
      readBack.warningPositions = analyzer.model()->warningPositions;

    std::vector<std::string> args = {"--json", "--quiet", "--common-module", "РаботаСЦенами", path};
    if (module.is82) {
      // Goes in front, so that `--common-module` stays next to its value and the path stays last.
      args.insert(args.begin(), "--82");
    }
    const std::string expected = commandReport(args);
    // What no member returns: each call's enclosing definition and column, and the module's
    // facts.
    ASSERT_NE(analyzer.model(), nullptr);
    // Stops at the shorter list: with 4 calls read back and 5 in the model, 4 are completed,
    // nothing is read past the end, and the missing call is left for the comparison to show.
    for (size_t i = 0; i < readBack.calls.size() && i < analyzer.model()->calls.size(); ++i) {
      readBack.calls[i].definition = analyzer.model()->calls[i].definition;
      readBack.calls[i].column = analyzer.model()->calls[i].column;
    }
    // The command ends its output with a line end that jsonReport does not return, hence the added
    // one.
    EXPECT_EQ(cli::jsonReport(path, parsed, analyzer, &readBack, analyzer.facts()) + "\n",
              expected);
    // Keeps the test from passing on two reports that agree because hardly any calls were found.
    EXPECT_GE(readBack.calls.size(), 3u) << expected;
  }
}

}  // namespace
}  // namespace brenn::addin
