// Document notifications: the open texts kept by path, each change applied to its text and the
// module analysed again, its callers' answers resolved again with it.
#include "lsp/document_methods.h"

#include <string>

#include "lsp/file_uri.h"
#include "lsp/session.h"
#include "lsp/text_edits.h"

namespace lsp {
namespace {

// The path of the document the parameters name; false when they name none by a file: URI.
bool documentPath(const Json& params, std::string& path) {
  const Json uri = params.value("/textDocument/uri"_json_pointer, Json());
  return uri.is_string() && pathOfUri(uri.get<std::string>(), path);
}

int32_t numberAt(const Json& object, const Json::json_pointer& pointer) {
  const Json value = object.value(pointer, Json());
  return value.is_number_integer() ? value.get<int32_t>() : 0;
}

void applyChange(std::string& text, const Json& change, PositionEncoding encoding) {
  const Json replacement = change.value("text", Json());
  if (!replacement.is_string())
    return;
  if (!change.contains("range")) {
    text = replacement.get<std::string>();
    return;
  }
  const Json& range = change["range"];
  replaceRange(text, numberAt(range, "/start/line"_json_pointer),
               numberAt(range, "/start/character"_json_pointer),
               numberAt(range, "/end/line"_json_pointer),
               numberAt(range, "/end/character"_json_pointer),
               replacement.get_ref<const std::string&>(), encoding);
}

}  // namespace

void didOpen(Session& session, const Json& params) {
  std::string path;
  const Json text = params.value("/textDocument/text"_json_pointer, Json());
  if (!documentPath(params, path) || !text.is_string())
    return;
  std::string& open = session.openTexts[path];
  open = text.get<std::string>();
  session.changeDocument(path, &open);
}

void didChange(Session& session, const Json& params) {
  std::string path;
  const Json changes = params.value("contentChanges", Json());
  if (!documentPath(params, path) || !changes.is_array())
    return;
  const auto open = session.openTexts.find(path);
  if (open == session.openTexts.end())
    return;
  for (const Json& change : changes) {
    if (change.is_object())
      applyChange(open->second, change, session.encoding);
  }
  session.changeDocument(path, &open->second);
}

void didClose(Session& session, const Json& params) {
  std::string path;
  if (!documentPath(params, path) || session.openTexts.erase(path) == 0)
    return;
  session.changeDocument(path, nullptr);
}

void rescanWorkspace(Session& session, const Json&) { session.buildIndex(); }

}  // namespace lsp
