// A live index through a sequence of edits against an index built anew over the same texts after
// each: the calls' outcomes and targets, the callers, the counts, and the diagnostics the client
// was last told of every document.
#include "lsp/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "lsp/message_framing.h"
#include "platform/scratch_folder.h"

namespace lsp {
namespace {

// Plays a list of edits on one live session and, after each, starts a second session over the same
// folder to compare with. An edit reaches the live session as an open document's text and is then
// written to disk, where the second session reads it. Both indexes are dumped as text, and the
// diagnostics each session published are gathered in a map by URI; the dumps and the maps must be
// equal. The edits build on each other, so the state compared is the sum of those played so far.
const char kStorePath[] = "CommonModules/Склад/Ext/Module.brn";
// Остаток and Списать are exported and Внутренняя is not, which gives calls from other modules
// both a reachable target and a hidden one. The default of Количество lets Списать be called with
// one argument or two.
const char kStore[] =
    "Функция Остаток(Товар) Экспорт\r\n\tВозврат Внутренняя();\r\nКонецФункции\r\n"
    "Процедура Списать(Товар, Количество = 1) Экспорт\r\nКонецПроцедуры\r\n"
    "Функция Внутренняя()\r\n\tВозврат 0;\r\nКонецФункции\r\n";
const char kOrderPath[] = "Documents/Заказ/Ext/ObjectModule.brn";
// Reaches Склад by its name and through the variable Модуль, beside a catalog manager's method and
// a procedure of the module itself. Остаток is called with two arguments while it has one
// parameter; a later edit gives it three.
const char kOrder[] =
    "Процедура Провести() Экспорт\r\n"
    "\tСклад.Списать(1);\r\n"
    "\tОстаток = Склад.Остаток(1, 2);\r\n"
    "\tЦены.Цена(1);\r\n"
    "\tМодуль = ОбщегоНазначения.ОбщийМодуль(\"Склад\");\r\n"
    "\tМодуль.Списать(1, 2);\r\n"
    "\tСправочники.Товары.Найти(1);\r\n"
    "\tПроверить();\r\n"
    "КонецПроцедуры\r\n"
    "Процедура Проверить()\r\nКонецПроцедуры\r\n"
    // The parameter hides the module, whatever the module defines.
    "Процедура Сдать(Склад)\r\n\tСклад.Остаток(1);\r\nКонецПроцедуры\r\n";
const char kPricesPath[] = "CommonModules/Цены/Ext/Module.brn";
// Calls an exported and an unexported function of Склад, so an export added or taken away there
// bears on this module while its own text stays the same.
const char kPrices[] =
    "Функция Цена(Товар) Экспорт\r\n\tВозврат Склад.Остаток(Товар) + Склад.Внутренняя();\r\n"
    "КонецФункции\r\n";
const char kGoodsPath[] = "Catalogs/Товары/Ext/ManagerModule.brn";

// The last two are there to be called from Провести. A later edit puts Найден in place of Найти,
// which leaves that call without its target.
const std::pair<const char*, const char*> kModules[] = {
    {kStorePath, kStore},
    {kOrderPath, kOrder},
    {kPricesPath, kPrices},
    {kGoodsPath, "Функция Найти(Код) Экспорт\r\nКонецФункции\r\n"},
    {"CommonModules/ОбщегоНазначения/Ext/Module.brn",
     "Функция ОбщийМодуль(Имя) Экспорт\r\nКонецФункции\r\n"},
};

// `file` has to be one of the paths in kModules, since the test looks it up in the index; `text`
// is the module's whole new text, not a change to the old one.
struct Edit {
  const char* what;
  const char* file;
  const char* text;
};

// In turn, each on the texts the ones before left.
const Edit kEdits[] = {
    {"an export taken away", kStorePath,
     "Функция Остаток(Товар)\r\n\tВозврат Внутренняя();\r\nКонецФункции\r\n"
     "Процедура Списать(Товар, Количество = 1) Экспорт\r\nКонецПроцедуры\r\n"
     "Функция Внутренняя()\r\n\tВозврат 0;\r\nКонецФункции\r\n"},
    {"the export given back", kStorePath, kStore},
    {"a procedure renamed", kStorePath,
     "Функция Остаток(Товар) Экспорт\r\n\tВозврат Внутренняя();\r\nКонецФункции\r\n"
     "Процедура СписатьТовар(Товар, Количество = 1) Экспорт\r\nКонецПроцедуры\r\n"
     "Функция Внутренняя()\r\n\tВозврат 0;\r\nКонецФункции\r\n"},
    {"a call of a missing procedure added, and one of the module's own", kOrderPath,
     "Процедура Провести() Экспорт\r\n"
     "\tСклад.Нет();\r\n"
     "\tСклад.Списать(1);\r\n"
     "\tОстаток = Склад.Остаток(1, 2);\r\n"
     "\tЦены.Цена(1);\r\n"
     "\tМодуль = ОбщегоНазначения.ОбщийМодуль(\"Склад\");\r\n"
     "\tМодуль.Списать(1, 2);\r\n"
     "\tСправочники.Товары.Найти(1);\r\n"
     "\tПроверить();\r\n"
     "\tНету();\r\n"
     "КонецПроцедуры\r\n"
     "Процедура Проверить()\r\nКонецПроцедуры\r\n"
     "Процедура Сдать(Склад)\r\n\tСклад.Остаток(1);\r\nКонецПроцедуры\r\n"},
    {"the name given back, a definition put first, the argument counts changed", kStorePath,
     "Процедура Первая() Экспорт\r\nКонецПроцедуры\r\n"
     "Функция Остаток(Товар, Склад, Дата) Экспорт\r\n\tВозврат Внутренняя();\r\nКонецФункции\r\n"
     "Процедура Списать(Товар, Количество) Экспорт\r\nКонецПроцедуры\r\n"
     "Функция Внутренняя()\r\n\tВозврат 0;\r\nКонецФункции\r\n"},
    {"a text that fails to parse", kStorePath,
     "Процедура Первая() Экспорт\r\nФункция Остаток(Товар) Экспорт\r\nКонецФункции\r\n"},
    {"a text that parses again, the internal function exported", kStorePath,
     "Функция Остаток(Товар) Экспорт\r\n\tВозврат Внутренняя();\r\nКонецФункции\r\n"
     "Функция Внутренняя() Экспорт\r\n\tВозврат 0;\r\nКонецФункции\r\n"
     "Процедура Списать(Товар, Количество = 1) Экспорт\r\nКонецПроцедуры\r\n"},
    {"a caller's calls taken away", kPricesPath,
     "Функция Цена(Товар) Экспорт\r\n\tВозврат 0;\r\nКонецФункции\r\n"},
    {"a manager's method taken away", kGoodsPath,
     "Функция Найден(Код) Экспорт\r\nКонецФункции\r\n"},
    {"a module emptied", kStorePath, ""},
};

// Everything the index resolved, and the names it finds symbols by, a line each.
std::string dumpOf(const brenn::configuration::WorkspaceIndex& index) {
  // Entries keep the index's own order and numbers, so two indexes that hold the same calls in a
  // different order give different dumps.
  std::ostringstream out;
  const brenn::configuration::CrossReference& xref = index.xref;
  for (size_t m = 0; m < index.modules.size(); ++m)
    out << "module " << m << " calls from " << index.firstCall[m] << "\n";
  for (const brenn::configuration::ResolvedCall& call : xref.calls)
    out << "call " << call.module << ":" << call.call << " " << outcomeCode(call.outcome) << " "
        << call.target.module << "." << call.target.definition << "\n";
  for (size_t m = 0; m < xref.callers.size(); ++m) {
    // A definition without callers still gets its line, so a caller left over from before an edit
    // shows as a difference.
    for (size_t d = 0; d < xref.callers[m].size(); ++d) {
      out << "callers of " << m << "." << d << ":";
      for (const int32_t at : xref.callers[m][d])
        out << " " << at;
      out << "\n";
    }
  }
  // One loop prints both lists, and the list's address tells which label it gets.
  for (const auto* list : {&xref.unusedExports, &xref.ownModuleExports}) {
    out << (list == &xref.unusedExports ? "unused" : "own module's only");
    for (const brenn::configuration::DefinitionRef& ref : *list)
      out << " " << ref.module << "." << ref.definition;
    out << "\n";
  }
  for (const auto& [name, ref] : index.symbolNames)
    out << "symbol " << platform::utf16ToUtf8(name) << " " << ref.module << "." << ref.definition
        << "\n";
  const brenn::configuration::XrefSummary& summary = xref.summary;
  out << "definitions " << summary.definitions << " resolved " << summary.resolved << " unresolved "
      << summary.unresolved << " variables " << summary.probablyVariables << " attributes "
      << summary.probablyAttributes << "/" << summary.attributes << " errors " << summary.errors
      << " warnings " << summary.warnings;
  for (const brenn::configuration::TypeCounts& counts : summary.byType)
    out << " " << counts.calls << "/" << counts.resolved << "/" << counts.unresolved;
  return out.str();
}

class LiveIndexTest : public ::testing::Test {
 protected:
  // The files have to be on disk before started() builds an index from them.
  LiveIndexTest() {
    for (const auto& [file, text] : kModules)
      write(file, text);
  }

  /// The path of `file` as the index holds it, with the separators the system's walk gave.
  static std::string path(Session& session, const std::string& file) {
    // Separators are made alike on a copy only. The path is returned exactly as the index holds
    // it, because the test uses it as the key of openTexts and as the argument of changeDocument.
    for (const brenn::configuration::ModuleSummary& module : session.index().modules) {
      std::string held = module.file;
      std::replace(held.begin(), held.end(), '\\', '/');
      if (held.size() > file.size() &&
          held.compare(held.size() - file.size(), file.size(), file) == 0)
        return module.file;
    }
    // ADD_FAILURE marks the test failed without stopping it, so the caller goes on with an empty
    // path.
    ADD_FAILURE() << file << " is not in the index";
    return {};
  }

  void write(const char* file, const std::string& text) const {
    std::filesystem::create_directories(folder_.file(file).parent_path());
    // Binary mode keeps "\r\n" as it is; text mode on Windows would write "\r\r\n". The temporary
    // stream closes at the end of the statement, so the text is in the file before a session reads
    // it.
    std::ofstream(folder_.file(file), std::ios::binary) << text;
  }

  /// A session over the folder whose index is built, what it published read into `published`.
  std::unique_ptr<Session> started(std::ostringstream& out,
                                   std::map<std::string, std::string>& published) {
    // useCache stays false, so the index built anew owes nothing to a cache from an earlier round.
    ServerSettings settings;
    settings.analysis.keepWarnings = true;
    settings.jobs = 1;
    auto session = std::make_unique<Session>(out, log_, settings);
    session->folders = {folder_.path().u8string()};
    session->buildIndex();
    readPublished(out, published);
    return session;
  }

  // The diagnostics of each document as the client keeps them: the last published, none when
  // they were emptied.
  static void readPublished(std::ostringstream& out,
                            std::map<std::string, std::string>& published) {
    // The text is copied before the stream is emptied: each call reads just the messages sent
    // since the last one, while `published` carries over between calls.
    std::istringstream in(out.str());
    out.str("");
    std::string content, error;
    while (readFrame(in, content, error) == FrameStatus::Message) {
      const Json message = Json::parse(content);
      // ASSERT_EQ needs a function returning void, so the result goes out through `published`. A
      // failure leaves this function only, with the messages after it unread.
      ASSERT_EQ(message["method"], "textDocument/publishDiagnostics");
      const Json& params = message["params"];
      // Without the erase, the live map would keep an entry for a document whose diagnostics are
      // gone, which a newly started session's map does not have.
      if (params["diagnostics"].empty())
        published.erase(params["uri"]);
      else
        published[params["uri"]] = params["diagnostics"].dump();
    }
  }

  static std::string dumpOf(const std::map<std::string, std::string>& published) {
    std::string text;
    // The map is sorted by URI, so the order of publishing does not affect the comparison.
    for (const auto& [uri, diagnostics] : published)
      text += uri + " " + diagnostics + "\n";
    return text;
  }

  platform::ScratchFolder folder_;
  std::ostringstream log_;
};

TEST_F(LiveIndexTest, EditsAnswerAsAnIndexBuiltAnew) {
  // The session keeps a reference to this stream, so it is declared first and destroyed last.
  std::ostringstream liveOut;
  std::map<std::string, std::string> livePublished;
  std::unique_ptr<Session> live = started(liveOut, livePublished);
  for (const Edit& edit : kEdits) {
    const std::string edited = path(*live, edit.file);
    std::string& text = live->openTexts[edited];
    text = edit.text;
    // Called while the file still holds the previous text, so the new one can come only from
    // memory.
    live->changeDocument(edited, &text);
    readPublished(liveOut, livePublished);
    // The second session has no open documents and sees the edit only through this file, so the
    // write must come before started().
    write(edit.file, edit.text);
    std::ostringstream anewOut;
    std::map<std::string, std::string> anewPublished;
    const std::unique_ptr<Session> anew = started(anewOut, anewPublished);
    // The qualifier is needed because the fixture's own dumpOf hides the one for indexes.
    // EXPECT_EQ lets the remaining edits run after a difference.
    EXPECT_EQ(lsp::dumpOf(live->index()), lsp::dumpOf(anew->index())) << edit.what;
    EXPECT_EQ(dumpOf(livePublished), dumpOf(anewPublished)) << edit.what;
  }
}

}  // namespace
}  // namespace lsp
