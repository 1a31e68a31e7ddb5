// The shaped corpus: each module a header comment and two regions of definitions drawn from a
// few kinds of statement, in proportions tuned until the measured shares matched the library's.
#include "bench/shaped_corpus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {
namespace {

// Generates module texts whose size, language edition and contents follow from the module's
// number. appendBody() picks the edition and lets a ShapedWriter append to the caller's string: a
// header, then regions filled with definitions, whose statements may nest further statements.
// Sizes come from moduleSize(), and the text from one Draws sequence per module, so a draw added,
// removed or moved changes what follows it in that module. The writer measures its progress by the
// length of the shared output string.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The words one edition writes; identifiers, comments and the texts of messages come from its
// own lists, as a library's two editions translate them.
struct Edition {
  // Both editions are initialized by position, so a field added or moved here must be added or
  // moved in kRussian and kEnglish too. Neighbouring fields of the same type would otherwise swap
  // their words without a compile error.
  const char* procedure;
  const char* endProcedure;
  const char* function;
  const char* endFunction;
  const char* byValue;
  const char* exportWord;
  const char* ifWord;
  const char* thenWord;
  const char* elseWord;
  const char* endIf;
  const char* forEach;
  const char* in;
  const char* loop;
  const char* endLoop;
  const char* tryWord;
  const char* exceptWord;
  const char* endTry;
  const char* returnWord;
  const char* newWord;
  const char* undefined;
  const char* trueWord;
  const char* andWord;
  const char* notWord;
  const char* region;
  const char* endRegion;
  std::array<const char*, 2> regions;
  const char* parameters;
  const char* returns;
  std::array<const char*, 3> directives;
  std::array<const char*, 16> words;
  // message() draws from this list with the literal count 8, which must change together with the
  // size here.
  std::array<const char*, 8> phrases;
  std::array<const char*, 6> types;
  // query() takes these by index: 0 opens the field list, 1 names the source, 2 starts the
  // condition and 3 introduces an alias.
  std::array<const char*, 4> queryWords;
};

constexpr Edition kRussian = {
    "Процедура",
    "КонецПроцедуры",
    "Функция",
    "КонецФункции",
    "Знач",
    "Экспорт",
    "Если",
    "Тогда",
    "Иначе",
    "КонецЕсли",
    "Для Каждого",
    "Из",
    "Цикл",
    "КонецЦикла",
    "Попытка",
    "Исключение",
    "КонецПопытки",
    "Возврат",
    "Новый",
    "Неопределено",
    "Истина",
    "И",
    "НЕ",
    "#Область",
    "#КонецОбласти",
    {"ПрограммныйИнтерфейс", "СлужебныеПроцедурыИФункции"},
    "Параметры:",
    "Возвращаемое значение:",
    {"&НаСервере", "&НаКлиенте", "&НаСервереБезКонтекста"},
    {"Остатки", "Товары", "Склад", "Документ", "Номенклатура", "Цена", "Сумма", "Количество",
     "Организация", "Контрагент", "Договор", "Валюта", "Реквизит", "Строка", "Данные", "Период"},
    {"заполняет табличную часть по данным основания", "возвращает структуру с параметрами учета",
     "проверяет, что документ можно провести в текущем периоде",
     "вызывается при изменении реквизита на форме",
     "для совместимости с прежними версиями библиотеки",
     "пересчитывает суммы строк с учетом скидок и налогов", "не вызывать из клиентского кода",
     "значение по умолчанию берется из настроек пользователя"},
    {"Строка", "Число", "Булево", "Структура", "Массив", "СправочникСсылка.Номенклатура"},
    {"ВЫБРАТЬ", "ИЗ", "ГДЕ", "КАК"},
};

constexpr Edition kEnglish = {
    "Procedure",
    "EndProcedure",
    "Function",
    "EndFunction",
    "Val",
    "Export",
    "If",
    "Then",
    "Else",
    "EndIf",
    "For Each",
    "In",
    "Do",
    "EndDo",
    "Try",
    "Except",
    "EndTry",
    "Return",
    "New",
    "Undefined",
    "True",
    "And",
    "Not",
    "#Region",
    "#EndRegion",
    {"Public", "Private"},
    "Parameters:",
    "Returns:",
    {"&AtServer", "&AtClient", "&AtServerNoContext"},
    {"Balance", "Goods", "Warehouse", "Document", "Item", "Price", "Amount", "Quantity", "Company",
     "Counterparty", "Contract", "Currency", "Attribute", "Row", "Data", "Period"},
    {"fills the table from the data of the base document",
     "returns a structure with the accounting parameters",
     "checks that the document can be posted in the current period",
     "called when an attribute changes on the form",
     "kept for compatibility with earlier versions of the library",
     "recalculates the amounts of the rows with discounts and taxes",
     "do not call from client code", "the default value comes from the user settings"},
    {"String", "Number", "Boolean", "Structure", "Array", "CatalogRef.Items"},
    {"SELECT", "FROM", "WHERE", "AS"},
};

// A deterministic sequence of numbers for each module, so that the corpus is the same on every
// run and machine.
class Draws {
 public:
  // The 1 added to the seed keeps module 0 from starting at state 0, where the shifts and
  // exclusive ors below would yield zeros forever.
  explicit Draws(size_t seed) : state_(0x9e3779b97f4a7c15ULL * (seed + 1)) {}
  // A xorshift step, of which the upper 32 bits are returned. A nonzero state never becomes zero.
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ >> 32);
  }
  /// 0 .. count - 1.
  size_t below(size_t count) { return next() % count; }
  /// True in `percent` of the draws.
  bool chance(unsigned percent) { return next() % 100 < percent; }

 private:
  uint64_t state_;
};

// The size of module `number`: the library's quantiles, interpolated on a logarithmic scale; the
// largest module of the library is module 1.
size_t moduleSize(size_t number) {
  // This module bypasses the quantiles, whose upper end is 1 MB; it gets 3 584 000 bytes.
  if (number == 1)
    return 3500 << 10;
  // Each pair is a share of the modules and the size in bytes that this share does not exceed.
  // Shares must rise from 0 to 1 for the search below to find the right band.
  static constexpr std::array<std::array<double, 2>, 5> kQuantiles = {
      {{0.0, 300}, {0.5, 2400}, {0.9, 48 << 10}, {0.99, 340 << 10}, {1.0, 1 << 20}}};
  // A value from 0 up to but not including 1. The changed seed gives the size a sequence apart
  // from the one that ShapedWriter starts with the plain number.
  const double u = Draws(number ^ 0x5bd1e995).next() / 4294967296.0;
  size_t band = 1;
  while (band + 1 < kQuantiles.size() && u > kQuantiles[band][0])
    ++band;
  const auto& [p0, s0] = kQuantiles[band - 1];
  const auto& [p1, s1] = kQuantiles[band];
  // Equal steps of u multiply the size by equal factors. For u = 0.7 the band runs from 0.5 to
  // 0.9, the exponent is 0.5, and the size is 2400 * sqrt(49152 / 2400), about 10 861 bytes.
  return static_cast<size_t>(s0 * std::pow(s1 / s0, (u - p0) / (p1 - p0)));
}

// Writes one module to the end of a string it does not own, which may already hold earlier
// modules. Edition and string are kept by reference and must outlive the writer.
class ShapedWriter {
 public:
  ShapedWriter(const Edition& words, size_t number, std::string& out)
      : w_(words),
        draws_(number),
        directives_(number % 5 < 2),
        id_(std::to_string(number)),
        out_(out) {}

  void module(size_t size);

 private:
  void line(const std::string& text) { out_ += text + "\r\n"; }
  void blank() { out_ += "\r\n"; }
  std::string word() { return w_.words[draws_.below(w_.words.size())]; }
  // At most 256 different pairs exist, so names repeat; definition() adds numbers where a name has
  // to be distinct.
  std::string name() { return word() + word(); }
  std::string phrase() { return w_.phrases[draws_.below(w_.phrases.size())]; }
  // A message text in both languages, as the library writes every text shown to a user.
  std::string message() {
    // The two phrases are drawn independently, so they are usually not translations of each other.
    return "НСтр(\"ru = '" + std::string(kRussian.phrases[draws_.below(8)]) + "'; en = '" +
           kEnglish.phrases[draws_.below(8)] + "'\")";
  }
  void header();
  void definition(size_t number);
  void documentation(const std::vector<std::string>& parameters, bool function);
  void statement(const std::string& indent, int depth);
  void query(const std::string& indent);

  const Edition& w_;
  Draws draws_;
  bool directives_;
  std::string id_;
  std::string& out_;
};

void ShapedWriter::header() {
  line("///////////////////////////////////////////////////////////////////////////////");
  line("// " + phrase() + ".");
  line("//");
  line("// Copyright (c) 2019-2024, " + id_);
  line("///////////////////////////////////////////////////////////////////////////////");
  blank();
}

// Runs before the signature is written and takes the same parameter list, so the comment and the
// signature name the same parameters in the same order.
void ShapedWriter::documentation(const std::vector<std::string>& parameters, bool function) {
  line("// " + phrase() + ".");
  line("//");
  line("// " + std::string(w_.parameters));
  for (const std::string& parameter : parameters) {
    line("//  " + parameter + " - " + w_.types[draws_.below(w_.types.size())] + " - " + phrase() +
         ".");
  }
  if (function) {
    line("//");
    line("// " + std::string(w_.returns));
    line("//  " + std::string(w_.types[draws_.below(w_.types.size())]) + " - " + phrase() + ".");
  }
  line("//");
}

void ShapedWriter::query(const std::string& indent) {
  const auto& q = w_.queryWords;
  // Drawn first because the fields use the alias before the source line that introduces it.
  const std::string table = name();
  line(indent + "Запрос = " + w_.newWord + " Запрос;");
  line(indent + "Запрос.Текст =");
  // The literal stays open over the next lines, each continued with a bar, until the quote that
  // ends the condition line.
  line(indent + "\"" + q[0]);
  for (size_t i = 0, fields = 2 + draws_.below(4); i < fields; ++i)
    line(indent + "|\t" + table + "." + name() + " " + q[3] + " " + name() + ",");
  // Closes the list without a comma, since each of the two to five drawn fields above ends with
  // one.
  line(indent + "|\t" + table + ".Ссылка " + q[3] + " Ссылка");
  line(indent + "|" + q[1]);
  line(indent + "|\tРегистрСведений." + name() + " " + q[3] + " " + table);
  line(indent + "|" + q[2]);
  line(indent + "|\t" + table + "." + word() + " = &" + word() + "\";");
  line(indent + "Запрос.УстановитьПараметр(\"" + word() + "\", " + name() + ");");
}

// The kinds of statement and how often each is drawn, in the order of the switch below.
constexpr std::array<unsigned, 10> kStatementWeights = {30, 10, 10, 1, 8, 14, 8, 2, 5, 2};

// Draws a kind in proportion to its weight by subtracting weights until the pick falls inside one.
// A pick of 45 leaves 15 after kind 0 and 5 after kind 1, which is below the weight 10 of kind 2.
// Because the pick is below the sum of the weights considered, 90 or 59 when nested, the search
// ends within them.
size_t drawKind(Draws& draws, bool nested) {
  // Blocks inside blocks hold only the simple statements, the first five kinds.
  unsigned total = 0;
  for (size_t kind = 0; kind < (nested ? 5 : kStatementWeights.size()); ++kind)
    total += kStatementWeights[kind];
  unsigned pick = draws.below(total);
  size_t kind = 0;
  while (pick >= kStatementWeights[kind])
    pick -= kStatementWeights[kind++];
  return kind;
}

void ShapedWriter::statement(const std::string& indent, int depth) {
  // Depth 0 is the body of a definition. Blocks may appear there and at depth 1, while depth 2
  // gets only kinds without a body, and this ends the recursion.
  const size_t kind = drawKind(draws_, depth > 1);
  // Drawn for every kind, also for queries and comments, which do not use it.
  const std::string subject = name();
  switch (kind) {
  case 0:
    line(indent + subject + " = " + name() + "." + name() + "(" + name() + ", " + name() + ");");
    break;
  case 1:
    line(indent + subject + " = " + name() + " + " + name() + ";");
    break;
  case 2:
    line(indent + subject + "." + word() + " = " + name() + "; // " + phrase());
    break;
  case 3:
    line(indent + "ОбщегоНазначения.СообщитьПользователю(" + message() + ", " + subject + ");");
    break;
  case 4:
    line(indent + subject + " = РаботаСЦенами.ЦенаПоПрайсу(" + name() + ", " + name() + ");");
    break;
  case 5:
    line(indent + w_.ifWord + " " + subject + " = " + w_.undefined + " " + w_.andWord + " " +
         w_.notWord + " " + name() + " " + w_.thenWord);
    // The count, one to three, is drawn once, before the statements of the block make their own
    // draws.
    for (size_t i = 0, count = 1 + draws_.below(3); i < count; ++i)
      statement(indent + "\t", depth + 1);
    if (draws_.chance(40)) {
      line(indent + w_.elseWord);
      statement(indent + "\t", depth + 1);
    }
    line(indent + w_.endIf + ";");
    break;
  case 6:
    line(indent + w_.forEach + " " + subject + " " + w_.in + " " + name() + " " + w_.loop);
    for (size_t i = 0, count = 1 + draws_.below(3); i < count; ++i)
      statement(indent + "\t", depth + 1);
    line(indent + w_.endLoop + ";");
    break;
  case 7:
    query(indent);
    break;
  case 8:
    line(indent + "// " + phrase() + ",");
    line(indent + "// " + phrase() + ".");
    break;
  default:
    line(indent + w_.tryWord);
    statement(indent + "\t", depth + 1);
    line(indent + w_.exceptWord);
    line(indent + "\tЗаписьЖурналаРегистрации(" + message() + ", , , , " + subject + ");");
    line(indent + w_.endTry + ";");
    break;
  }
  // Also runs after the last statement of a block, so a blank line can stand before the word that
  // closes it.
  if (draws_.chance(depth == 0 ? 65 : 20))
    blank();
}

void ShapedWriter::definition(size_t number) {
  const bool function = draws_.chance(50);
  std::vector<std::string> parameters;
  // Zero to three parameters; the index at the end keeps their names distinct within one
  // signature.
  for (size_t i = 0, count = draws_.below(4); i < count; ++i)
    parameters.push_back(name() + std::to_string(i));
  if (draws_.chance(45))
    documentation(parameters, function);
  if (directives_)
    line(w_.directives[draws_.below(w_.directives.size())]);
  // Module number and definition number make the name unique across concatenated modules. The
  // underscore keeps definition 23 of module 1 (1_23) apart from definition 3 of module 12 (12_3).
  std::string signature = std::string(function ? w_.function : w_.procedure) + " " + name() + id_ +
                          "_" + std::to_string(number) + "(";
  for (size_t i = 0; i < parameters.size(); ++i) {
    // The second parameter is passed by value and the third has a default, so an English signature
    // with three reads (A0, Val B1, C2 = Undefined).
    signature += (i ? ", " : "") + (i == 1 ? std::string(w_.byValue) + " " : "") + parameters[i];
    if (i == 2)
      signature += std::string(" = ") + w_.undefined;
  }
  line(signature + ")" + (draws_.chance(50) ? std::string(" ") + w_.exportWord : ""));
  blank();
  for (size_t i = 0, count = 2 + draws_.below(9); i < count; ++i)
    statement("\t", 0);
  if (function)
    line(std::string("\t") + w_.returnWord + " " + name() + ";");
  line(function ? w_.endFunction : w_.endProcedure);
  blank();
}

void ShapedWriter::module(size_t size) {
  // Counted from the current length, as the string may already hold a byte-order mark and other
  // modules.
  const size_t end = out_.size() + size;
  header();
  // Runs on across the regions, so a number is not used twice in one module.
  size_t definitions = 0;
  for (const char* region : w_.regions) {
    line(std::string(w_.region) + " " + region);
    blank();
    // The first region takes about half of the module.
    const size_t regionEnd = region == w_.regions[0] ? out_.size() + size / 2 : end;
    // Each region opened gets at least one definition, and definitions are written whole, so a
    // module usually ends somewhat past its size.
    do
      definition(definitions++);
    while (out_.size() < regionEnd);
    line(w_.endRegion);
    blank();
    // In a small module the first region alone can reach the size; the second is then left out.
    if (out_.size() >= end)
      break;
  }
}

// Modules 2, 5, 8 and so on are English. No byte-order mark is written here, because concatenated
// modules carry just one, at the start.
void appendBody(size_t number, size_t size, std::string& out) {
  ShapedWriter(number % 3 == 2 ? kEnglish : kRussian, number, out).module(size);
}

}  // namespace

std::string shapedModule(size_t number) {
  std::string out = kByteOrderMark;
  appendBody(number, moduleSize(number), out);
  return out;
}

std::string concatenatedShapedModules(size_t bytes) {
  std::string out = kByteOrderMark;
  // Capping the size at the bytes still wanted keeps a large module, such as module 1 with its 3.5
  // MB, from far exceeding a request for 1 MB. The subtraction cannot wrap, as the loop runs only
  // while the string is shorter than requested.
  for (size_t number = 0; out.size() < bytes; ++number)
    appendBody(number, std::min(moduleSize(number), bytes - out.size()), out);
  return out;
}

}  // namespace bench
