// The state of one conversation with a client: what initialize agreed, the workspace's index,
// and the one way out to the client, shared by the threads that report.
#pragma once

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "configuration/analysis/module_analysis.h"
#include "configuration/answers/workspace_index.h"
#include "lsp/diagnostics.h"
#include "lsp/json_rpc.h"
#include "lsp/text_positions.h"

namespace lsp {

/// How the server analyses the workspace, from its command line.
struct ServerSettings {
  brenn::configuration::AnalysisSettings analysis;
  /// Modules analysed at once; 0 is one per processor.
  unsigned jobs = 0;
  /// The folder of the index caches (UTF-8); empty for the user's cache folder.
  std::string cacheFolder;
  /// Whether the index goes through its cache; brenn lsp does unless told not to.
  bool useCache = false;
  /// Each request's method, answer size and time in the log.
  bool verbose = false;
};

class Session {
 public:
  Session(std::ostream& out, std::ostream& log, ServerSettings settings)
      : settings(std::move(settings)), out_(out), log_(log) {}

  /// Writes one message to the client; safe from any thread.
  void send(const Json& message);
  /// The same for a message already made JSON text.
  void sendText(const std::string& content);
  /// The same for a message whose JSON text is `parts` in their order.
  void sendParts(const std::vector<std::string_view>& parts);
  /// Writes a line to the log, never to the client's stream.
  void log(const std::string& line);

  /// The index, built at its first use when `initialized` did not build it.
  const brenn::configuration::WorkspaceIndex& index();
  /// Builds the index anew from the files (through the cache, so that only the modules changed
  /// since are analysed), the open documents' texts in place of theirs, and publishes the
  /// diagnostics that changed.
  void buildIndex();
  /// Takes `text` as the module's text in the editor (the file's again when null) and publishes
  /// the diagnostics that changed, its own and those of its callers.
  void changeDocument(const std::string& path, const std::string* text);
  /// The diagnostics of every module whose diagnostics differ from those published last, and
  /// none for a document the index no longer holds.
  void publishDiagnostics();

  /// The texts of the documents the editor holds open, by path.
  std::unordered_map<std::string, std::string> openTexts;
  /// The file: URI of the index's module `module`, made once for every answer that names it.
  const std::string& moduleUri(int32_t module) const { return uris_[module]; }
  /// The module's identity (ModuleIdentity::name) in UTF-8, made once as its URI is.
  const std::string& moduleName(int32_t module) const { return names_[module]; }

  const ServerSettings settings;
  bool initializeAnswered = false;
  bool shutdownAsked = false;
  bool exitAsked = false;
  PositionEncoding encoding = PositionEncoding::Utf16;
  /// The workspace folders' paths.
  std::vector<std::string> folders;
  /// The client takes $/progress for tokens it is asked to create.
  bool clientProgress = false;
  /// The pieces of the last list answer, emptied, their room kept for the next answer's: a hub's
  /// answer is tens of megabytes, whose pages would otherwise be faulted in anew every time.
  std::vector<std::string> keptPieces;

 private:
  std::mutex writing_;
  std::ostream& out_;
  std::ostream& log_;
  std::unique_ptr<brenn::configuration::WorkspaceIndex> index_;
  /// Publishes the diagnostics of `modules` that differ from those published last.
  void publishDiagnosticsOf(const std::vector<int32_t>& modules);

  /// The diagnostics last published as JSON text, by document URI; a document with none is left
  /// out.
  std::unordered_map<std::string, std::string> published_;
  /// Each module's ownDiagnostics as the JSON text of its elements, made when its text was
  /// analysed: a module called everywhere changes the diagnostics of thousands of modules at
  /// once, which then differ only in their calls.
  std::vector<std::string> own_;
  /// Each module's CallDiagnostics, made again call by call as edits resolve its calls again.
  std::vector<CallDiagnostics> calls_;
  std::vector<std::string> uris_;
  std::vector<std::string> names_;
  int32_t nextRequest_ = 1;
};

}  // namespace lsp
