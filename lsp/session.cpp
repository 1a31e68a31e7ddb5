// Session: messages written whole under one lock; the index built with its progress reported.
#include "lsp/session.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "configuration/analysis/summary_cache.h"
#include "configuration/analysis/summary_cache_folder.h"
#include "lsp/diagnostics.h"
#include "lsp/file_uri.h"
#include "lsp/message_framing.h"
#include "lsp/protocol_values.h"
#include "platform/file_contents.h"

namespace lsp {
namespace {

// The create request and the begin, report and end values all carry this one token, by which the
// client ties them together.
constexpr const char* kIndexToken = "brenn-index";

// A negative percentage leaves that field out: ("report", -1, "40 modules") gives just kind and
// message. The protocol requires a title on begin, so only that kind gets one.
Json progressValue(const char* kind, int32_t percentage, const std::string& message) {
  Json value = {{"kind", kind}, {"message", message}};
  if (percentage >= 0)
    value["percentage"] = percentage;
  if (std::string_view(kind) == "begin")
    value["title"] = "Indexing";
  return value;
}

// The workspace a cache is kept for: its one folder, or all of them a line each.
std::string workspaceKey(const std::vector<std::string>& folders) {
  // The list must not be empty; buildIndex checks that before calling. The same folders in another
  // order make a different key.
  std::string key = folders.front();
  for (size_t i = 1; i < folders.size(); ++i)
    key += "\n" + folders[i];
  return key;
}

// The elements of a JSON array as text, comma-separated, without the brackets.
std::string elementsText(const Json& array) {
  // "[1,2]" becomes "1,2" and "[]" becomes an empty text, which publishDiagnosticsOf relies on to
  // decide whether a comma is needed. Any value but an array would lose its first and last
  // characters.
  const std::string text = messageText(array);
  return text.substr(1, text.size() - 2);
}

// The parts of the publishDiagnostics notification of `diagnostics`, a JSON array's text; the URI
// as fileUri writes it needs no escaping.
std::vector<std::string_view> diagnosticsMessage(std::string_view uri,
                                                 std::string_view diagnostics) {
  // The parts only refer to the caller's URI and diagnostics, so both texts must outlive the
  // sendParts call.
  return {R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":")", uri,
          R"(","diagnostics":)", diagnostics, "}}"};
}

}  // namespace

void Session::send(const Json& message) { sendText(messageText(message)); }

// Frames come from several threads: the main one, the reader reporting a bad header, and the
// indexing progress. The mutex is not recursive, so nothing called while it is held may send or
// log.
void Session::sendText(const std::string& content) {
  std::lock_guard<std::mutex> lock(writing_);
  writeFrame(out_, content);
}

void Session::sendParts(const std::vector<std::string_view>& parts) {
  std::lock_guard<std::mutex> lock(writing_);
  writeFrame(out_, parts);
}

void Session::log(const std::string& line) {
  std::lock_guard<std::mutex> lock(writing_);
  log_ << "brenn lsp: " << line << "\n" << std::flush;
}

// The first caller pays for the whole build. A reference returned here becomes invalid if
// buildIndex runs again, since that replaces the index object.
const brenn::configuration::WorkspaceIndex& Session::index() {
  if (!index_)
    buildIndex();
  return *index_;
}

void Session::buildIndex() {
  index_ = std::make_unique<brenn::configuration::WorkspaceIndex>();
  if (clientProgress) {
    send(
        requestMessage(nextRequest_++, "window/workDoneProgress/create", {{"token", kIndexToken}}));
    send(notificationMessage("$/progress",
                             {{"token", kIndexToken}, {"value", progressValue("begin", 0, "")}}));
  }
  const auto started = std::chrono::steady_clock::now();
  // The counters are atomic because the callback may run on several indexing threads at once.
  std::atomic<int64_t> done{0};
  std::atomic<int64_t> lastReport{0};
  const brenn::configuration::ModuleDone counted = [&](uint64_t) {
    const int64_t modules = ++done;
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
    int64_t last = lastReport.load();
    // One report a fifth of a second is all an editor's status line shows.
    if (clientProgress && now - last >= 200 && lastReport.compare_exchange_strong(last, now)) {
      send(notificationMessage(
          "$/progress",
          {{"token", kIndexToken},
           {"value", progressValue("report", -1, std::to_string(modules) + " modules")}}));
    }
  };
  std::string error;
  // Stays null when caching is off, no folder is open or no cache file can be named; the build
  // then runs without one.
  std::unique_ptr<brenn::configuration::SummaryCache> cache;
  if (settings.useCache && !folders.empty()) {
    const std::string file =
        brenn::configuration::workspaceCacheFile(settings.cacheFolder, workspaceKey(folders));
    if (!file.empty())
      cache = std::make_unique<brenn::configuration::SummaryCache>(file);
  }
  // A failure is logged and the steps below go on with what the index holds, so the client still
  // gets the end of its progress.
  if (!brenn::configuration::buildWorkspaceIndex(folders, settings.analysis, settings.jobs, counted,
                                                 *index_, error, cache.get()))
    log(error);
  for (const std::string& warning : index_->warnings)
    log(warning);
  // The editor's unsaved text takes the place of what was read from disk. This must precede
  // publishDiagnostics; the calls replaceModuleText returns can be ignored here because that step
  // remakes the diagnostics of all modules.
  for (const auto& [path, text] : openTexts) {
    const int32_t module = brenn::configuration::moduleOfPath(*index_, path);
    if (module >= 0)
      brenn::configuration::replaceModuleText(*index_, module, text);
  }
  if (cache)
    log("index cache " + cache->path() + ": " + std::to_string(index_->cachedModules) + " of " +
        std::to_string(index_->modules.size()) + " modules read back, " +
        std::to_string(index_->unreadModules) + " of their files unread");
  // Entry m of both lists belongs to module m of the index, so they are refilled whenever it is
  // rebuilt.
  uris_.clear();
  names_.clear();
  for (const brenn::configuration::ModuleSummary& module : index_->modules) {
    uris_.push_back(fileUri(module.file));
    names_.push_back(platform::utf16ToUtf8(module.identity.name()));
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  const std::string summary = std::to_string(index_->modules.size()) + " modules indexed in " +
                              std::to_string(took.count()) + " ms";
  log(summary);
  if (clientProgress) {
    send(notificationMessage(
        "$/progress", {{"token", kIndexToken}, {"value", progressValue("end", -1, summary)}}));
  }
  publishDiagnostics();
}

// Takes the new text of one document, or reads it from disk when `text` is null, and republishes
// only the modules this affects. A path outside the index is ignored.
void Session::changeDocument(const std::string& path, const std::string* text) {
  if (!index_)
    buildIndex();
  const int32_t module = brenn::configuration::moduleOfPath(*index_, path);
  if (module < 0)
    return;
  std::string read;
  if (!text) {
    platform::ErrorText failure;
    // A file that cannot be read leaves the index and the published diagnostics as they were.
    if (!platform::readFileContents(platform::pathFromBytes(path), read, failure))
      return;
    text = &read;
  }
  const std::vector<brenn::configuration::CallRef> again =
      brenn::configuration::replaceModuleText(*index_, module, *text);
  // own_ and calls_ already have an entry for each module, because buildIndex ends by filling them
  // in publishDiagnostics.
  own_[module] = elementsText(ownDiagnostics(*index_, module, encoding));
  calls_[module] = CallDiagnostics(*index_, module, encoding);
  std::vector<int32_t> changed = {module};
  std::vector<int32_t> calls;
  // Each pass takes one run of neighbouring entries with the same module: for modules 2, 2, 5 the
  // first remakes two calls of module 2, the second one call of module 5. Entries of a module that
  // were not adjacent would be handled in separate passes.
  for (size_t first = 0, last = 0; first < again.size(); first = last) {
    const int32_t other = again[first].module;
    calls.clear();
    for (last = first; last < again.size() && again[last].module == other; ++last)
      calls.push_back(again[last].call);
    calls_[other].remake(*index_, other, calls, encoding);
    changed.push_back(other);
  }
  std::sort(changed.begin(), changed.end());
  publishDiagnosticsOf(changed);
}

void Session::publishDiagnostics() {
  own_.clear();
  calls_.clear();
  std::vector<int32_t> all;
  // Starts with everything published before; the loop moves back the entries of modules still
  // held, and what remains belongs to documents that are gone.
  std::unordered_map<std::string, std::string> stale = std::move(published_);
  published_.clear();
  for (size_t m = 0; m < index_->modules.size(); ++m) {
    own_.push_back(elementsText(ownDiagnostics(*index_, static_cast<int32_t>(m), encoding)));
    calls_.emplace_back(*index_, static_cast<int32_t>(m), encoding);
    all.push_back(static_cast<int32_t>(m));
    // What was published for a module still held is compared with its diagnostics now.
    const auto kept = stale.find(moduleUri(static_cast<int32_t>(m)));
    if (kept != stale.end())
      published_.insert(stale.extract(kept));
  }
  publishDiagnosticsOf(all);
  // A document the index no longer holds is told it has none.
  for (const auto& [uri, diagnostics] : stale)
    sendParts(diagnosticsMessage(uri, "[]"));
}

void Session::publishDiagnosticsOf(const std::vector<int32_t>& modules) {
  for (const int32_t m : modules) {
    const std::string_view calls = calls_[m].elements();
    std::string diagnostics;
    // The 3 covers the two brackets and the comma between the lists.
    diagnostics.reserve(own_[m].size() + calls.size() + 3);
    diagnostics += '[';
    diagnostics += own_[m];
    if (!own_[m].empty() && !calls.empty())
      diagnostics += ',';
    diagnostics += calls;
    diagnostics += ']';
    const std::string& uri = moduleUri(m);
    const auto before = published_.find(uri);
    // published_ keeps no entry for a document without diagnostics, so a missing entry counts as
    // "[]". Sending is skipped when the client already has this exact text.
    if (before == published_.end() ? diagnostics == "[]" : before->second == diagnostics)
      continue;
    sendParts(diagnosticsMessage(uri, diagnostics));
    // `before` is a real entry here, since "[]" with no entry was skipped above. The text is moved
    // into published_ only after sending, because the parts sent refer to it.
    if (diagnostics == "[]")
      published_.erase(before);
    else if (before == published_.end())
      published_.emplace(uri, std::move(diagnostics));
    else
      before->second = std::move(diagnostics);
  }
}

}  // namespace lsp
