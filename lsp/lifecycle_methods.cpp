// Lifecycle methods: what the server offers, and how the conversation ends.
#include "lsp/lifecycle_methods.h"

#include "lsp/file_uri.h"
#include "lsp/session.h"

namespace lsp {
namespace {

// Handles the messages that open and end a conversation, keeping what they settle on the Session.
// initialize takes the folders, agrees the encoding and reports the one it stored; initialized
// then has the session build its index, while shutdown and exit only set flags there.
std::string folderPath(std::string path) {
  // The size test keeps the root: "/" stays as it is, while "/a//" becomes "/a".
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

void takeFolders(Session& session, const Json& params) {
  std::string path;
  const Json& folders = params.value("workspaceFolders", Json());
  if (folders.is_array()) {
    for (const Json& folder : folders) {
      if (folder.is_object() && folder.value("uri", Json()).is_string() &&
          pathOfUri(folder["uri"].get<std::string>(), path))
        session.folders.push_back(folderPath(path));
    }
  }
  // The single root counts only when the list gave no usable folder. A rootUri that pathOfUri
  // refuses still falls through to rootPath.
  if (!session.folders.empty())
    return;
  const Json& root = params.value("rootUri", Json());
  if (root.is_string() && pathOfUri(root.get<std::string>(), path))
    session.folders.push_back(folderPath(path));
  else if (params.value("rootPath", Json()).is_string())
    session.folders.push_back(folderPath(params["rootPath"].get<std::string>()));
}

// The encoding the client offers first that the server has; utf-16 when it offers none.
PositionEncoding agreedEncoding(const Json& params) {
  const Json encodings =
      params.value("/capabilities/general/positionEncodings"_json_pointer, Json());
  if (encodings.is_array()) {
    for (const Json& offered : encodings) {
      // The client's order decides, and unknown names are passed over: "utf-32", "utf-16", "utf-8"
      // gives Utf16.
      if (offered == "utf-8")
        return PositionEncoding::Utf8;
      if (offered == "utf-16")
        return PositionEncoding::Utf16;
    }
  }
  return PositionEncoding::Utf16;
}

}  // namespace

bool initialize(Session& session, const Json& params, Reply& reply, RpcError& error) {
  // Must come first, since value() throws on anything but an object.
  if (!params.is_object()) {
    error = {ErrorCode::InvalidParams, "initialize takes an object of parameters"};
    return false;
  }
  takeFolders(session, params);
  session.encoding = agreedEncoding(params);
  // A missing setting reads as null, which is unequal to true, so progress needs an explicit true.
  session.clientProgress =
      params.value("/capabilities/window/workDoneProgress"_json_pointer, Json()) == true;
  reply.result = {
      {"capabilities",
       {{"positionEncoding", session.encoding == PositionEncoding::Utf8 ? "utf-8" : "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", true}}},
        {"documentSymbolProvider", true},
        {"workspaceSymbolProvider", true},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"callHierarchyProvider", true},
        {"hoverProvider", true}}},
      {"serverInfo", {{"name", "brenn"}}}};
  // Set last, so refused parameters leave it untouched.
  session.initializeAnswered = true;
  return true;
}

void initialized(Session& session, const Json&) { session.buildIndex(); }

bool shutdown(Session& session, const Json&, Reply& reply, RpcError&) {
  session.shutdownAsked = true;
  reply.result = nullptr;
  return true;
}

void exitServer(Session& session, const Json&) { session.exitAsked = true; }

}  // namespace lsp
