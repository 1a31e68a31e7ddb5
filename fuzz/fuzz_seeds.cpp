// Writes the seed corpus of every fuzz target into one folder per target, and the dictionaries
// of words the targets' parsers look for (TARGET.dict):
//   fuzz_seeds CORPUS_ROOT
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addin/member_table.h"
#include "analyzer/language_tables.h"
#include "bench/module_generator.h"
#include "fuzz/entry_list.h"
#include "reader/writer/configuration.h"

namespace {

using brenn::addin::Member;

/// A small module with every construct the passes look at.
constexpr char kSmallModule[] =
    "\xEF\xBB\xBF#Область Общее\r\n"
    "#Если Клиент Или Сервер Тогда\r\n"
    "&НаСервере\r\n"
    "Процедура Сохранить(Знач Имя, Режим = 1, Флаг = Ложь) Экспорт\r\n"
    "  Запрос = Новый Запрос(\"ВЫБРАТЬ * ИЗ Справочник.Товары\");\r\n"
    "  Для Каждого Строка Из Запрос.Выполнить() Цикл\r\n"
    "    ОбщегоНазначения.Записать(Строка, Имя);\r\n"
    "  КонецЦикла;\r\n"
    "КонецПроцедуры\r\n"
    "#Иначе\r\n"
    "Function Total(a, b) Export\r\n"
    "  Return Catalogs.Goods.FindByCode(a) + Total(b, 0); // own call\r\n"
    "EndFunction\r\n"
    "#КонецЕсли\r\n"
    "#КонецОбласти\r\n"
    "Сообщить(\"Документ.Заказ\" + Сохранить(\"|многострочный\r\n|текст\"));\r\n";

// The order matters: writeDirectiveSeeds joins these lines into one input, so each conditional
// must be opened, branched and closed in turn, first the Russian one, then the English one.
constexpr const char* kDirectiveLines[] = {
    "#Если Клиент Тогда",
    "#ИначеЕсли Сервер И НЕ ВнешнееСоединение Тогда",
    "#Иначе",
    "#КонецЕсли",
    "#If (Client OR Server) AND NOT ExternalConnection Then // comment",
    "#ElsIf ExternalConnection Then",
    "#Else",
    "#EndIf",
};

/// Words of the module language that the tables do not list: preprocessor and 8.2 directives,
/// and the delimiters and literals around names.
constexpr const char* kOtherModuleWords[] = {
    "#Если",
    "#ИначеЕсли",
    "#Иначе",
    "#КонецЕсли",
    "#If",
    "#ElsIf",
    "#Else",
    "#EndIf",
    "#Область",
    "#КонецОбласти",
    "Клиент",
    "Сервер",
    "ВнешнееСоединение",
    "Тогда",
    "&НаКлиенте",
    "&НаСервере",
    "&НаСервереБезКонтекста",
    "&НаКлиентеНаСервереБезКонтекста",
    "&AtClient",
    "&AtServer",
    "Новый",
    "Возврат",
    "Перем",
    "//",
    "\"",
    "|",
    "\r\n",
    "~М:",
};

/// Words of the container texts: the class identifiers of the lists and the shapes around them.
constexpr const char* kContainerWords[] = {
    "0fe48980-252d-11d6-a3c7-0050bae0a776",
    "39bddf6a-0c3c-452b-921c-d99cfa1c2f1b",
    "root",
    ".0",
    "{2,",
    "},\r\n",
    "{0,\"",
    "\",1}",
    "\xEF\xBB\xBF",
    "\x01",
    "\x02",
    "info",
    "text",
    "\xFF\xFF\xFF\x7F",
};

/// Words of cfpack's configuration descriptions.
constexpr const char* kDescriptionWords[] = {
    "metadata ", "module ", "interface ", "\n  ", "\n\t", ".", "#", "\r\n", "\xEF\xBB\xBF",
};

/// Descriptions with every kind of line, and the faults the parser names.
constexpr const char* kDescriptions[] = {
    "metadata 00000000-0000-0000-0000-000000000001\n"
    "module m1 Общий\nmodule m2 Печать\n"
    "interface i1 Главная форма\n  Печать.Напечатать\r\n\tОбщий.Открыть\n"
    "# comment\ninterface i2 Пустой\n",
    "  М.П\n",
    "interface i И\n  Нет.П\n",
    "module id\n",
};

/// One dictionary line: the word in quotes, every byte outside printable ASCII escaped.
std::string dictionaryLine(const std::string& word) {
  std::string line = "\"";
  // The unsigned type matters: a negative char would be widened with its sign, and %02X would then
  // print eight digits instead of two.
  for (const unsigned char c : word) {
    // A bare quote would end the word early and a bare backslash would start an escape, so both
    // are written as hex like the unprintable bytes: a carriage return and line feed come out as
    // \x0D\x0A.
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
      // Room for the backslash, the x, two hex digits and the closing null.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      line += escaped;
    } else {
      line += static_cast<char>(c);
    }
  }
  return line + "\"\n";
}

// Gives one line per word in the order given; repeated words are kept.
std::string dictionary(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words)
    text += dictionaryLine(word);
  return text;
}

/// Every keyword and name the analyzer's tables know, and the words they leave out.
std::vector<std::string> moduleWords() {
  // The tables hold UTF-16 names, while the targets take module text as UTF-8, so each name is
  // converted before it joins the list.
  const brenn::LanguageTables& tables = brenn::LanguageTables::shared();
  std::vector<std::string> words(std::begin(kOtherModuleWords), std::end(kOtherModuleWords));
  for (size_t i = 0; i < tables.words().size(); ++i)
    words.push_back(platform::utf16ToUtf8(tables.words().nameAt(i)));
  return words;
}

// Binary mode keeps the line ends and control bytes exactly as built on every platform. An
// existing file is replaced, but a missing folder is not created, so it must be there before the
// call.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The seed folder of one target. Numbering starts at 0 in each object, so a second run overwrites
// the same names, and two objects for one target would overwrite each other's seeds; each writer
// therefore keeps a single Corpus per target.
class Corpus {
 public:
  Corpus(const std::filesystem::path& root, const char* target) : folder_(root / target) {
    std::filesystem::create_directories(folder_);
  }
  void add(const std::string& bytes) {
    writeFile(folder_ / ("seed-" + std::to_string(count_++)), bytes);
  }

 private:
  std::filesystem::path folder_;
  int count_ = 0;
};

// Builds the same configuration for the same counts. Module identifiers are made from 100 upwards
// and interface identifiers from 200, so the numbers stay distinct only below 101 modules.
cfpack::Configuration makeConfiguration(uint32_t modules, uint32_t interfaces) {
  cfpack::Configuration configuration;
  configuration.metadataId = cfpack::makeId(1);
  // Every other module carries a source, so the seeds hold nested containers.
  for (uint32_t m = 0; m < modules; ++m) {
    configuration.modules.push_back(
        {cfpack::makeId(100 + m), u"ОбщийМодуль" + platform::widen(std::to_string(m))});
    if (m % 2 == 0)
      configuration.modules.back().source =
          "\xEF\xBB\xBFПроцедура Процедура0() Экспорт\r\nКонецПроцедуры\r\n";
  }
  for (uint32_t i = 0; i < interfaces; ++i) {
    cfpack::ConfigInterface interfaceSpec{
        cfpack::makeId(200 + i), u"Интерфейс" + platform::widen(std::to_string(i)), {}};
    // The test for zero modules guards the remainder below against division by zero and leaves
    // such interfaces without calls. Otherwise the remainder keeps every index in range: with two
    // modules, interface 1 calls modules 1, 0 and 1.
    for (uint32_t c = 0; modules != 0 && c < 3; ++c)
      interfaceSpec.calls.push_back(
          {(i + c) % modules, u"Процедура" + platform::widen(std::to_string(c))});
    configuration.interfaces.push_back(std::move(interfaceSpec));
  }
  return configuration;
}

void writeModuleSeeds(const std::filesystem::path& root) {
  Corpus corpus(root, "parse_file");
  const std::string modules[] = {kSmallModule, bench::generateModule(1500),
                                 bench::nestedBrackets(50), ""};
  // The mode goes first because the target takes it from byte 0. 0x17 is all three contexts with
  // strings and calls, 0x1F adds 8.2 mode, 0x33 is two contexts with strings and calls, host names
  // and the second parse, 0x50 is no context with strings and calls and the debug log, and 0x04 is
  // a single context alone. Five modes by four modules make 20 seeds; the empty module leaves just
  // the mode byte.
  for (const uint8_t mode : {0x17, 0x1F, 0x33, 0x50, 0x04})
    for (const std::string& module : modules)
      corpus.add(std::string(1, static_cast<char>(mode)) + module);
}

void writeDirectiveSeeds(const std::filesystem::path& root) {
  Corpus corpus(root, "preprocessor");
  // Each of the three low context bits alone, then all of them together. The byte must come before
  // the first directive, since the target hands it to reset and cuts lines only after it.
  for (const uint8_t selection : {1, 2, 4, 7}) {
    std::string lines(1, static_cast<char>(selection));
    for (const char* line : kDirectiveLines)
      lines += std::string(line) + "\n";
    corpus.add(lines);
  }
}

void writeContainerSeeds(const std::filesystem::path& root) {
  Corpus raw(root, "cf_reader");
  Corpus entries(root, "cf_entries");
  // Pairs of module and interface counts, from an empty configuration upwards; with three page
  // sizes each, both folders receive 12 seeds.
  const std::pair<uint32_t, uint32_t> shapes[] = {{0, 0}, {1, 1}, {2, 3}, {3, 1}};
  for (const auto& [modules, interfaces] : shapes) {
    for (const uint8_t pageSize : {0, 7, 64}) {
      // One list feeds both corpora: cf_entries gets its encoded form, cf_reader the finished
      // container. The page sizes must be set before either is produced, as both read them from
      // the list.
      fuzz::EntryList list = fuzz::entriesOf(makeConfiguration(modules, interfaces));
      list.tablePageSize = pageSize;
      list.entryPageSize = pageSize;
      entries.add(fuzz::encodeEntries(list));
      raw.add(fuzz::buildContainer(list));
    }
  }
}

void writeDescriptionSeeds(const std::filesystem::path& root) {
  Corpus corpus(root, "description");
  // No leading mode byte here: the target parses its input as a description from the first byte.
  // The refused descriptions are seeds too, since they lead to the error branch.
  for (const char* description : kDescriptions)
    corpus.add(description);
}

/// One call of the add-in target's input form: how, member, count, then each value.
std::string call(int how, Member member, const std::vector<std::string>& values = {}) {
  std::string bytes;
  bytes += static_cast<char>(how);
  // The target subtracts 2 after taking the byte modulo 56, so 2 is added here: member 5 is stored
  // as 7 and read back as 5. This works for members from -2 to 53.
  bytes += static_cast<char>(static_cast<int32_t>(member) + 2);
  // The target takes this count modulo 5, so a call can carry at most four values; five would be
  // read as none.
  bytes += static_cast<char>(values.size());
  for (const std::string& value : values)
    bytes += value;
  return bytes;
}

// The leading byte of each value selects its case in the target's takeValue; 6 is a text, which
// runs to the first zero byte, so the text itself must not contain one.
std::string text(const std::string& bytes) { return '\x06' + bytes + '\0'; }
// Case 4 reads four bytes in little-endian order, hence the three zero bytes of padding:
// integer(3) is 04 03 00 00 00.
std::string integer(uint8_t value) {
  return std::string("\x04", 1) + char(value) + std::string(3, '\0');
}
// The explicit string makes the plus signs append characters, including the zero byte of a false
// flag.
std::string flag(bool value) { return std::string("\x01", 1) + char(value); }

void writeDispatchSeeds(const std::filesystem::path& root) {
  Corpus corpus(root, "dispatch");
  // The target tests bit 0 of the first byte to choose between callAsFunc and callAsProc; the
  // other bits stay clear, so these seeds never reach findMethod.
  constexpr int kFunc = 1, kProc = 0;
  // Shared opening of the seeds: all calls of one input go to the same analyzer, so the queries
  // appended after it run on an object that has already parsed a module. The target writes the
  // text to a scratch file and passes that path to ParseFile.
  const std::string parse =
      call(kProc, Member::AddNameCommonModule, {text("ОбщегоНазначения")}) +
      call(kFunc, Member::ParseFile, {text(kSmallModule), integer(3), flag(true)});
  corpus.add(parse + call(kFunc, Member::FunctionsCount) +
             call(kFunc, Member::GetFunctionInfo, {integer(0)}) +
             call(kFunc, Member::FunctionName) +
             call(kFunc, Member::FunctionParametrName, {integer(1)}) +
             call(kFunc, Member::FunctionMD5) + call(kFunc, Member::BlockMD5, {flag(true)}));
  corpus.add(parse + call(kFunc, Member::CallsCount) +
             call(kFunc, Member::GetCallInfo, {integer(1)}) + call(kFunc, Member::CallName) +
             call(kFunc, Member::CallParametr, {integer(0)}) +
             call(kFunc, Member::Warning, {integer(0)}));
  // Parses the same module again after its functions went to the global list, this time with all
  // three context bits instead of two.
  corpus.add(parse + call(kFunc, Member::GetStringInfo, {integer(0)}) +
             call(kFunc, Member::StringValue) + call(kProc, Member::AddFunctionsToGlobal) +
             call(kFunc, Member::ParseFile, {text(kSmallModule), integer(7), flag(true)}));
  // Here the debug log and 8.2 mode are switched on ahead of the parse. The text "log" is not used
  // as a path: the target puts a file in its scratch folder in its place.
  corpus.add(call(kFunc, Member::EnableDebugMode, {text("log")}) + call(kProc, Member::Set82) +
             parse + call(kFunc, Member::GetError) + call(kFunc, Member::StringMD5, {text("abc")}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds CORPUS_ROOT\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  // The seed writers run before the dictionaries because creating the corpus folders also creates
  // the root, which writeFile needs to exist.
  writeModuleSeeds(root);
  writeDirectiveSeeds(root);
  writeContainerSeeds(root);
  writeDispatchSeeds(root);
  writeDescriptionSeeds(root);
  // Three targets share this dictionary, as each of them is fed module source or its directive
  // lines; the dispatch target receives it inside a ParseFile parameter.
  const std::string moduleDictionary = dictionary(moduleWords());
  writeFile(root / "parse_file.dict", moduleDictionary);
  writeFile(root / "preprocessor.dict", moduleDictionary);
  writeFile(root / "dispatch.dict", moduleDictionary);
  const std::string containerDictionary =
      dictionary({std::begin(kContainerWords), std::end(kContainerWords)});
  writeFile(root / "cf_reader.dict", containerDictionary);
  writeFile(root / "cf_entries.dict", containerDictionary);
  writeFile(root / "description.dict",
            dictionary({std::begin(kDescriptionWords), std::end(kDescriptionWords)}));
  return 0;
}
