// The module corpus: each module is a header and numbered regions of definitions in one of the
// two editions of the language, grown to a size drawn from the library's size distribution.
#include "bench/module_corpus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace bench {

// loopProcedure writes both names into its generated calls as plain text, so a rename here has to
// be repeated there, or the calls would name a module that is not registered.
const char16_t* const kCorpusCommonModules[2] = {u"РаботаСЦенами", u"ОбщегоНазначения"};

namespace {

// The array ends in a null, so assigning it to a std::string copies just the three bytes.
// appendBody leaves the mark out, which lets several modules follow a single one.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The words one edition writes; the definitions below are the same in both.
struct Edition {
  const char* procedure;
  const char* endProcedure;
  const char* function;
  const char* endFunction;
  const char* byValue;
  const char* exportWord;
  const char* ifWord;
  const char* thenWord;
  const char* elseIfWord;
  const char* endIf;
  const char* forEach;
  const char* in;
  const char* loop;
  const char* endLoop;
  const char* whileWord;
  const char* returnWord;
  const char* newWord;
  const char* undefined;
  const char* trueWord;
  const char* raise;
  const char* region;
  const char* endRegion;
  const char* serverBranch;
  const char* endBranch;
  const char* variable;
  // Indexed by directive(): 0 goes before the function of queryFunction, 1 before the procedure of
  // loopProcedure, 2 before the function of serverFunction.
  std::array<const char*, 3> directives;
};

// The values fill Edition by position and the single words share one type, so two swapped words
// would still compile and give wrong module text. A new field needs its word at the same place in
// both tables.
constexpr Edition kRussian = {"Процедура",
                              "КонецПроцедуры",
                              "Функция",
                              "КонецФункции",
                              "Знач",
                              "Экспорт",
                              "Если",
                              "Тогда",
                              "ИначеЕсли",
                              "КонецЕсли",
                              "Для Каждого",
                              "Из",
                              "Цикл",
                              "КонецЦикла",
                              "Пока",
                              "Возврат",
                              "Новый",
                              "Неопределено",
                              "Истина",
                              "ВызватьИсключение",
                              "#Область",
                              "#КонецОбласти",
                              "#Если Сервер ИЛИ ВнешнееСоединение Тогда",
                              "#КонецЕсли",
                              "Перем",
                              {"&НаСервере", "&НаКлиенте", "&НаСервереБезКонтекста"}};

constexpr Edition kEnglish = {"Procedure",
                              "EndProcedure",
                              "Function",
                              "EndFunction",
                              "Val",
                              "Export",
                              "If",
                              "Then",
                              "ElsIf",
                              "EndIf",
                              "For Each",
                              "In",
                              "Do",
                              "EndDo",
                              "While",
                              "Return",
                              "New",
                              "Undefined",
                              "True",
                              "Raise",
                              "#Region",
                              "#EndRegion",
                              "#If Server Or ExternalConnection Then",
                              "#EndIf",
                              "Var",
                              {"&AtServer", "&AtClient", "&AtServerNoContext"}};

// A deterministic mix of the module number, so that the corpus is the same on every run.
uint32_t scramble(uint32_t value) {
  // Xoring with a right shift and multiplying by an odd constant modulo 2^32 can both be undone,
  // so different inputs never give the same result. Zero stays zero, which gives module 0 the
  // smallest size, 700 bytes.
  value ^= value >> 16;
  value *= 0x7feb352dU;
  value ^= value >> 15;
  value *= 0x846ca68bU;
  return value ^ (value >> 16);
}

// The size of module `number`: the library's quantiles, interpolated on a logarithmic scale.
size_t moduleSize(size_t number) {
  // Pairs of probability and size in bytes, ascending in both. The probabilities must run from 0
  // to 1 so that u falls inside a band, and the sizes must stay above zero because the
  // interpolation works on their ratio.
  static constexpr std::array<std::array<double, 2>, 5> kQuantiles = {
      {{0.0, 700}, {0.5, 4096}, {0.9, 49 << 10}, {0.99, 340 << 10}, {1.0, 1 << 20}}};
  // Dividing a 32-bit value by 2^32 gives u from 0 up to, but not including, 1.
  const double u = scramble(static_cast<uint32_t>(number)) / 4294967296.0;
  // The upper end of the interval: it starts at 1 to keep band - 1 valid and stops at the last
  // entry. For u = 0.95 it moves past 0.5 and 0.9 and stays at 3, between 49 KB and 340 KB.
  size_t band = 1;
  while (band + 1 < kQuantiles.size() && u > kQuantiles[band][0])
    ++band;
  const auto& [p0, s0] = kQuantiles[band - 1];
  const auto& [p1, s1] = kQuantiles[band];
  // Within a band, equal steps of u multiply the size by equal factors. For u = 0.25 the exponent
  // is 0.5, so the result is 700 * sqrt(4096 / 700), cut to 1693 bytes.
  return static_cast<size_t>(s0 * std::pow(s1 / s0, (u - p0) / (p1 - p0)));
}

// Appends module text to a string it does not own; that string and the Edition are held by
// reference and must outlive the writer. Only keywords and directives change with the edition,
// while identifiers, comments and the query stay Russian. Call header first, then region with a
// new id each time, then tail.
class ModuleWriter {
 public:
  ModuleWriter(const Edition& words, bool directives, std::string& out)
      : w_(words), directives_(directives), out_(out) {}

  void header(const std::string& id);
  void region(const std::string& id);
  void tail();

 private:
  // The breaks inside the query literal pass through here as well, so they are CR LF like the
  // rest.
  void line(const std::string& text) { out_ += text + "\r\n"; }
  void directive(int which) {
    if (directives_)
      line(w_.directives[which]);
  }
  void queryFunction(const std::string& id);
  void loopProcedure(const std::string& id);
  void serverFunction(const std::string& id);

  const Edition& w_;
  bool directives_;
  std::string& out_;
};

void ModuleWriter::header(const std::string& id) {
  line("// Модуль учета товаров " + id + ": остатки, цены и резервы.");
  line("");
  line(std::string(w_.variable) + " КэшЦен" + id + ";");
  line(std::string(w_.variable) + " ТекущийСклад" + id + " " + w_.exportWord + ";");
  line("");
}

void ModuleWriter::queryFunction(const std::string& id) {
  line("// Возвращает остатки товаров склада на дату.");
  line("//");
  line("// Параметры:");
  line("//  Склад - ссылка на склад.");
  line("//  Дата  - дата остатков.");
  line("//");
  directive(0);
  line(std::string(w_.function) + " ОстаткиТоваров" + id + "(Склад, " + w_.byValue +
       " Дата = " + w_.undefined + ", Режим = \"Все\") " + w_.exportWord);
  line(std::string("\tЗапрос = ") + w_.newWord + " Запрос;");
  line("\tЗапрос.Текст =");
  // The quote opened here closes only after the last condition of the query; the bar at the start
  // of each line between continues the literal.
  line("\t\"ВЫБРАТЬ");
  line("\t|\tОстатки.Номенклатура КАК Номенклатура,");
  line("\t|\tОстатки.КоличествоОстаток КАК Количество");
  line("\t|ИЗ");
  line("\t|\tРегистрНакопления.ТоварыНаСкладах.Остатки(&Дата, Склад = &Склад) КАК Остатки");
  line("\t|ГДЕ");
  line("\t|\tОстатки.КоличествоОстаток > 0\";");
  line("\tЗапрос.УстановитьПараметр(\"Склад\", Склад);");
  line(std::string("\tЗапрос.УстановитьПараметр(\"Дата\", ?(Дата = ") + w_.undefined +
       ", ТекущаяДата(), Дата));");
  line(std::string("\t") + w_.returnWord + " Запрос.Выполнить().Выгрузить();");
  line(w_.endFunction);
  line("");
}

void ModuleWriter::loopProcedure(const std::string& id) {
  directive(1);
  line(std::string(w_.procedure) + " ПересчитатьСуммы" + id + "(Заказ, " + w_.byValue +
       " СНалогом = " + w_.trueWord + ") " + w_.exportWord);
  // A call within the module, to the function that queryFunction wrote for the same id; the calls
  // to the common modules follow inside the loop.
  line("\tОстатки = ОстаткиТоваров" + id + "(Заказ.Склад, Заказ.Дата);");
  line(std::string("\t") + w_.forEach + " Строка " + w_.in + " Заказ.Товары " + w_.loop);
  line("\t\tЦена = РаботаСЦенами.ЦенаПоПрайсу(Строка.Номенклатура, Заказ.Дата); // по прайсу");
  line("\t\tСтрока.Сумма = Окр(Строка.Количество * Цена, 2);");
  line(std::string("\t\t") + w_.ifWord + " СНалогом " + w_.thenWord);
  line("\t\t\tСтрока.СуммаНалога = РаботаСЦенами.НалогСуммы(Строка.Сумма, Строка.Ставка);");
  line(std::string("\t\t") + w_.elseIfWord + " Строка.Сумма < 0 " + w_.thenWord);
  line(std::string("\t\t\t") + w_.raise +
       " \"Отрицательная сумма в строке \" + Строка.НомерСтроки;");
  line(std::string("\t\t") + w_.endIf + ";");
  line(std::string("\t\tНайденные = Остатки.НайтиСтроки(") + w_.newWord +
       " Структура(\"Номенклатура\", Строка.Номенклатура));");
  line(std::string("\t\t") + w_.whileWord + " Найденные.Количество() > 0 " + w_.loop);
  line("\t\t\tОбщегоНазначения.ЗаписатьРезерв(Заказ, Найденные[0], Строка.Количество);");
  line("\t\t\tНайденные.Удалить(0);");
  line(std::string("\t\t") + w_.endLoop + ";");
  line(std::string("\t") + w_.endLoop + ";");
  line("\tЗаказ.Статус = Перечисления.СтатусыЗаказов.Рассчитан;");
  line(w_.endProcedure);
  line("");
}

void ModuleWriter::serverFunction(const std::string& id) {
  // The branch opens before the directive and closes after the function, so the whole definition
  // lies inside it.
  line(w_.serverBranch);
  line("");
  directive(2);
  line(std::string(w_.function) + " ЦенаТовара" + id + "(Номенклатура)");
  line(std::string("\t") + w_.ifWord + " КэшЦен = " + w_.undefined + " " + w_.thenWord);
  line(std::string("\t\tКэшЦен = ") + w_.newWord + " Соответствие;");
  line(std::string("\t") + w_.endIf + ";");
  line("\tЦена = КэшЦен.Получить(Номенклатура);");
  line(std::string("\t") + w_.ifWord + " Цена = " + w_.undefined + " " + w_.thenWord);
  line(std::string("\t\tЦена = РегистрыСведений.ЦеныНоменклатуры.ПолучитьПоследнее(, ") +
       w_.newWord + " Структура(\"Номенклатура\", Номенклатура)).Цена;");
  line("\t\tКэшЦен.Вставить(Номенклатура, Цена);");
  line(std::string("\t") + w_.endIf + ";");
  line(std::string("\t") + w_.returnWord + " Цена;");
  line(w_.endFunction);
  line("");
  line(w_.endBranch);
  line("");
}

// One id goes to all three definitions, which ties the call in loopProcedure to its function and
// keeps the names of different regions apart.
void ModuleWriter::region(const std::string& id) {
  line(std::string(w_.region) + " Учет" + id);
  line("");
  queryFunction(id);
  loopProcedure(id);
  serverFunction(id);
  line(w_.endRegion);
  line("");
}

// A statement of the module itself has to follow the definitions, so this is written last.
void ModuleWriter::tail() { line("ТекущийСклад = Справочники.Склады.Основной;"); }

// The body of module `number`, at least `size` bytes long, without the byte-order mark.
void appendBody(size_t number, size_t size, std::string& out) {
  // Modules 2, 5, 8 and so on are English, and 0, 1, 5, 6, 10, 11 and so on have directives. The
  // combinations repeat every 15 modules: 5 is English with directives, 2 is English without.
  const Edition& words = number % 3 == 2 ? kEnglish : kRussian;
  ModuleWriter writer(words, number % 5 < 2, out);
  const std::string id = "М" + std::to_string(number);
  // Counted from the present end of `out`, because concatenatedModules passes a string that
  // already holds earlier modules.
  const size_t end = out.size() + size;
  writer.header(id);
  // The size is checked only between regions, so no region is cut and the text may run past `size`
  // by part of the last one, plus the tail. If the header alone reaches `size`, no region is
  // written. Region 1 of module 7 gets the id М7_1.
  for (int region = 0; out.size() < end; ++region)
    writer.region(id + "_" + std::to_string(region));
  writer.tail();
}

}  // namespace

std::string corpusModule(size_t number) {
  std::string out = kByteOrderMark;
  appendBody(number, moduleSize(number), out);
  return out;
}

std::string concatenatedModules(size_t bytes) {
  // Here the mark counts toward `bytes`, so for 3 or fewer the result is the mark alone. The loop
  // condition keeps bytes - out.size() above zero, and appendBody adds at least a header and a
  // tail, so the loop ends.
  std::string out = kByteOrderMark;
  // The last module is cut to what is missing, so inputs of x and 4x bytes differ fourfold.
  for (size_t number = 0; out.size() < bytes; ++number)
    appendBody(number, std::min(moduleSize(number), bytes - out.size()), out);
  return out;
}

}  // namespace bench
