// Tests of the server's answers over a small exported configuration: the lifecycle's rules, the
// protocol's errors for broken messages, and each navigation method.
#include "lsp/server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lsp/file_uri.h"
#include "lsp/message_framing.h"
#include "platform/scratch_folder.h"

namespace lsp {
namespace {

// CR LF line ends, and a lone CR inside the caller, which moves its later lines down a
// protocol line though the analyzer does not count it.
const char kStore[] =
    "#Область ПрограммныйИнтерфейс\r\n"
    "// Списывает товар со склада.\r\n"
    "// Количество - сколько списать.\r\n"
    "&НаСервере\r\n"
    "Функция Списать(Знач Товар, Количество = 1) Экспорт\r\n"
    "\tВозврат Остаток(Товар) - Количество;\r\n"
    "КонецФункции\r\n"
    "#КонецОбласти\r\n"
    "Функция Остаток(Товар)\r\n"
    "\tВозврат 0;\r\n"
    "КонецФункции\r\n";
const char kOrder[] =
    "Процедура Провести()\r\n"
    "\tА = 1;\r"
    "\tСклад.Списать(1, 2);\r\n"
    "\tМодуль = ОбщегоНазначения.ОбщийМодуль(\"Склад\");\r\n"
    "\tМодуль.Списать(3);\r\n"
    "\tСправочники.Товары.Найти();\r\n"
    "КонецПроцедуры\r\n";

// Each test gets its own folder of four modules and its own session, and calls answerMessage
// directly on the test's thread, so neither the message queue nor cancellation takes part.
class ServerTest : public ::testing::Test {
 protected:
  ServerTest() : session_(out_, log_, {}) {
    write("CommonModules/Склад/Ext/Module.brn", kStore);
    write("Documents/Заказ/Ext/ObjectModule.brn", kOrder);
    write("Catalogs/Товары/Ext/ManagerModule.brn", "Функция Найти() Экспорт\r\nКонецФункции\r\n");
    write("CommonModules/ОбщегоНазначения/Ext/Module.brn",
          "Функция ОбщийМодуль(Имя) Экспорт\r\nКонецФункции\r\n");
  }

  void write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder_.file(name);
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the CR LF pairs and the lone CR as written on any system. The temporary
    // stream closes at the end of the statement, so the file is whole before the server reads it.
    std::ofstream(path, std::ios::binary) << text;
  }

  std::string uri(const std::string& name) const {
    return fileUri(folder_.path().string() + "/" + name);
  }

  /// The messages the server sent since the last call.
  std::vector<Json> sent() {
    std::istringstream in(out_.str());
    // Without this, frames already returned would be read again and the count in ask would be
    // wrong.
    out_.str("");
    std::vector<Json> messages;
    std::string content, error;
    // Anything but a whole frame ends the loop, while a frame whose content is not JSON makes
    // parse throw and so fails the test.
    while (readFrame(in, content, error) == FrameStatus::Message)
      messages.push_back(Json::parse(content));
    return messages;
  }

  /// The one answer to a request.
  Json ask(const char* method, Json params) {
    // One id can serve all requests because each is answered before answerMessage returns.
    answerMessage(session_, messageText(requestMessage(7, method, std::move(params))));
    const std::vector<Json> messages = sent();
    // A notification sent beside the answer fails this as well, so pending output has to be
    // drained with sent() beforehand.
    EXPECT_EQ(messages.size(), 1u) << method;
    return messages.empty() ? Json() : messages.back();
  }

  // Follows the protocol's handshake, initialize and then initialized. The last sent() throws away
  // whatever the notification made the server send, so that the next ask sees its own answer
  // alone.
  void start(Json capabilities = Json::object()) {
    ask("initialize",
        {{"rootUri", fileUri(folder_.path().string())}, {"capabilities", std::move(capabilities)}});
    answerMessage(session_, messageText(notificationMessage("initialized", Json::object())));
    sent();
  }

  Json at(const std::string& name, int line, int character) {
    return {{"textDocument", {{"uri", uri(name)}}},
            {"position", {{"line", line}, {"character", character}}},
            {"context", {{"includeDeclaration", true}}}};
  }

  /// "Object@line:character" for each location.
  static std::string places(const Json& locations) {
    std::string text;
    for (const Json& location : locations) {
      std::string path;
      EXPECT_TRUE(pathOfUri(location["uri"].get<std::string>(), path));
      // The path has the system's separators; the names here hold no backslash.
      std::replace(path.begin(), path.end(), '\\', '/');
      const size_t ext = path.rfind("/Ext/");
      const size_t object = path.rfind('/', ext - 1) + 1;
      text += path.substr(object, ext - object) + "@" +
              std::to_string(location["range"]["start"]["line"].get<int>()) + ":" +
              std::to_string(location["range"]["start"]["character"].get<int>()) + " ";
    }
    return text;
  }

  platform::ScratchFolder folder_;
  std::ostringstream out_;
  std::ostringstream log_;
  // Declared last, so that the streams it writes to are built before it and destroyed after it.
  Session session_;
};

TEST_F(ServerTest, BrokenMessagesGetTheProtocolsErrorsAndTheServerGoesOn) {
  struct Case {
    std::string content;
    int code;
  };
  // These run before start() because the first case needs a session not yet initialized. [1,2] is
  // valid JSON but no object that could name a method. The id [1] is refused before the method
  // runs, so the last case does not shut the session down.
  const Case cases[] = {
      {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"textDocument/hover\",\"params\":{}}", -32002},
      {"{not json", -32700},
      {"[1,2]", -32600},
      {"{\"jsonrpc\":\"2.0\",\"id\":[1],\"method\":\"shutdown\"}", -32600},
  };
  for (const Case& c : cases) {
    answerMessage(session_, c.content);
    const std::vector<Json> messages = sent();
    ASSERT_EQ(messages.size(), 1u) << c.content;
    EXPECT_EQ(messages[0]["error"]["code"], c.code) << c.content;
  }
  start();
  EXPECT_EQ(ask("textDocument/unknown", Json::object())["error"]["code"], -32601);
  EXPECT_EQ(ask("initialize", Json::object())["error"]["code"], -32600);
  EXPECT_EQ(ask("textDocument/definition", at("Nowhere/x.brn", 0, 0))["error"]["code"], -32602);
  // Once shutdown is answered, the next request is refused with -32600 for the session's state,
  // before its unknown document can give the -32602 seen above.
  EXPECT_EQ(ask("shutdown", nullptr)["result"], nullptr);
  EXPECT_EQ(ask("textDocument/hover", at("Nowhere/x.brn", 0, 0))["error"]["code"], -32600);
}

TEST_F(ServerTest, InitializeAgreesTheEncodingTheClientOffersFirst) {
  const Json offers[] = {Json::array({"utf-8", "utf-16"}), Json::array({"utf-32", "utf-16"}),
                         Json()};
  // utf-32 is passed over for the client's next offer, and a client that names no encodings gets
  // utf-16, the protocol's default.
  const char* agreed[] = {"utf-8", "utf-16", "utf-16"};
  for (size_t i = 0; i < 3; ++i) {
    // A new session for each offer, since a second initialize on the same one is refused.
    Session session(out_, log_, {});
    Json capabilities = Json::object();
    if (!offers[i].is_null())
      capabilities["general"]["positionEncodings"] = offers[i];
    answerMessage(session,
                  messageText(requestMessage(1, "initialize", {{"capabilities", capabilities}})));
    EXPECT_EQ(sent().at(0)["result"]["capabilities"]["positionEncoding"], agreed[i]);
  }
}

TEST_F(ServerTest, DefinitionsAndReferencesAcrossModules) {
  start();
  const std::string order = "Documents/Заказ/Ext/ObjectModule.brn";
  // "Списать" on the caller's third protocol line, after the lone CR; then through the module
  // reached by name.
  EXPECT_EQ(places(Json::array({ask("textDocument/definition", at(order, 2, 8))["result"]})),
            "Склад@4:8 ");
  EXPECT_EQ(places(Json::array({ask("textDocument/definition", at(order, 4, 9))["result"]})),
            "Склад@4:8 ");
  // A manager module's export, through the object's manager.
  EXPECT_EQ(places(Json::array({ask("textDocument/definition", at(order, 5, 22))["result"]})),
            "Товары@0:8 ");
  EXPECT_EQ(ask("textDocument/definition", at(order, 1, 1))["result"], nullptr);
  EXPECT_EQ(places(ask("textDocument/references", at(order, 2, 8))["result"]),
            "Склад@4:8 Заказ@2:7 Заказ@4:8 ");
}

TEST_F(ServerTest, ColumnsInUtf8WhenAgreed) {
  start({{"general", {{"positionEncodings", {"utf-8"}}}}});
  const std::string order = "Documents/Заказ/Ext/ObjectModule.brn";
  // "\tСклад." is 1 + 10 + 1 bytes before "Списать".
  const Json found = ask("textDocument/definition", at(order, 2, 13))["result"];
  // "Функция " is seven letters of two bytes and a space, 15 bytes, and Списать adds 7 * 2 = 14.
  // The requested column 13 falls inside the first letter of the name, which covers bytes 12 and
  // 13, and still finds it.
  EXPECT_EQ(found["range"]["start"]["character"], 15);
  EXPECT_EQ(found["range"]["end"]["character"], 15 + 14);
}

TEST_F(ServerTest, CallHierarchyBothWays) {
  start();
  const std::string store = "CommonModules/Склад/Ext/Module.brn";
  const Json items = ask("textDocument/prepareCallHierarchy", at(store, 5, 2))["result"];
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]["name"], "Списать");
  const Json incoming = ask("callHierarchy/incomingCalls", {{"item", items[0]}})["result"];
  ASSERT_EQ(incoming.size(), 1u);
  EXPECT_EQ(incoming[0]["from"]["name"], "Провести");
  // Both calls in Провести, the direct one and the one through Модуль, are gathered under one
  // caller.
  EXPECT_EQ(incoming[0]["fromRanges"].size(), 2u);
  const Json outgoing = ask("callHierarchy/outgoingCalls", {{"item", items[0]}})["result"];
  ASSERT_EQ(outgoing.size(), 1u);
  EXPECT_EQ(outgoing[0]["to"]["name"], "Остаток");
  // Data that matches nothing in this small index must give an invalid-params error, not an empty
  // list.
  EXPECT_EQ(ask("callHierarchy/incomingCalls", {{"item", {{"data", {9, 9}}}}})["error"]["code"],
            -32602);
}

TEST_F(ServerTest, SymbolsAndHover) {
  start();
  const std::string store = "CommonModules/Склад/Ext/Module.brn";
  const Json symbols =
      ask("textDocument/documentSymbol", {{"textDocument", {{"uri", uri(store)}}}})["result"];
  ASSERT_EQ(symbols.size(), 2u);
  // Списать lies inside the region and becomes its child, while Остаток follows the region's end
  // and stays at the top level.
  EXPECT_EQ(symbols[0]["name"], "ПрограммныйИнтерфейс");
  EXPECT_EQ(symbols[0]["children"][0]["name"], "Списать");
  EXPECT_EQ(symbols[0]["children"][0]["detail"], "(Товар, Количество)");
  EXPECT_EQ(symbols[1]["name"], "Остаток");
  std::string names;
  // Matching ignores case and takes the query's letters in order, with gaps allowed: "ОСТ" also
  // finds Провести through its о, с and т, and "тк" finds Остаток.
  for (const char* query : {"спис", "ОСТ", "сп", "тк", "xyz"}) {
    const Json found = ask("workspace/symbol", {{"query", query}});
    for (const Json& symbol : found["result"])
      names += symbol["name"].get<std::string>() + " ";
    names += "| ";
  }
  EXPECT_EQ(names, "Списать | Остаток Провести | Списать | Остаток | | ");
  // The description is found although the &НаСервере line stands between it and the function. Two
  // spaces at a line's end are Markdown's hard line break.
  EXPECT_EQ(ask("textDocument/hover", at(store, 4, 10))["result"]["contents"]["value"],
            "```\n&НаСервере\nФункция Списать(Знач Товар, Количество = 1) Экспорт\n```\n"
            "CommonModules.Склад\n\n---\nСписывает товар со склада.  \n"
            "Количество - сколько списать.  \n");
}

}  // namespace
}  // namespace lsp
