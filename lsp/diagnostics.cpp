// Diagnostics: the analyzer's warnings grouped by text within the module, the calls' outcomes as
// the cross-reference resolved them, with brenn check's rule ids and xref's words.
#include "lsp/diagnostics.h"

#include <map>
#include <string>

#include "lsp/protocol_values.h"

namespace lsp {
namespace {

using brenn::configuration::CallOutcome;
using brenn::configuration::CallSummary;
using brenn::configuration::ModuleSummary;
using brenn::configuration::ResolvedCall;
using brenn::configuration::Severity;
using brenn::configuration::WorkspaceIndex;

/// The protocol's DiagnosticSeverity values.
constexpr int kError = 1;
constexpr int kWarning = 2;

std::string utf8(const brenn::configuration::Text& text) { return platform::utf16ToUtf8(text); }

std::string moduleName(const ModuleSummary& module) { return utf8(module.identity.name()); }

Json diagnostic(const TextSpan& span, PositionEncoding encoding, int severity,
                const std::string& message) {
  return {{"range", range(span, encoding)},
          {"severity", severity},
          {"source", "brenn"},
          {"message", message}};
}

// The call as the module writes it and, reached by module name, what it resolves as.
std::string callText(const CallSummary& call) {
  return call.type == brenn::configuration::kCallByModuleNameType
             ? utf8(call.written) + " (" + utf8(call.name) + " by module name)"
             : utf8(call.name);
}

// The rule and the message of a call's outcome; no rule for one that needs no word.
const char* callProblem(const WorkspaceIndex& index, const ResolvedCall& call,
                        std::string& message) {
  const CallSummary& summary = index.modules[call.module].calls[call.call];
  const std::string name = callText(summary);
  const std::string first = utf8(summary.name.substr(0, summary.name.find(u'.')));
  switch (call.outcome) {
  case CallOutcome::NoModule:
    message = name + ": no common module " + first + " among the modules";
    return "unresolved-call";
  case CallOutcome::NoProcedure:
    message = name + ": " + moduleName(index.modules[call.target.module]) +
              " has no procedure or function of this name";
    return "unresolved-call";
  case CallOutcome::NotExported: {
    const ModuleSummary& target = index.modules[call.target.module];
    message = name + ": " + moduleName(target) + "." +
              utf8(target.definitions[call.target.definition].name) + " is not exported";
    return "not-exported";
  }
  case CallOutcome::ProbablyVariable:
    message = name + ": probably a method of a variable, not a call into the common module";
    return "probable-variable";
  case CallOutcome::ProbablyAttribute:
    message = name + ": " + first +
              " may be a form attribute or a tabular section; the common module of this name has "
              "no exported procedure of this name";
    return "possible-attribute";
  case CallOutcome::NotAnalysed:
  case CallOutcome::Resolved:
  case CallOutcome::Attribute:
  case CallOutcome::Outside:
  case CallOutcome::Count:
    break;
  }
  return nullptr;
}

/// How many of the other places of a warning text its message lists.
constexpr size_t kListedLines = 10;

// The lines of a group's other places, as the editor numbers them.
std::string otherLines(const std::vector<lsp::TextSpan>& spans, const std::vector<size_t>& group) {
  std::string lines;
  for (size_t i = 1; i < group.size() && i <= kListedLines; ++i)
    lines += (i > 1 ? ", " : "") + std::to_string(spans[group[i]].start.line + 1);
  return group.size() > kListedLines + 1 ? lines + ", ..." : lines;
}

void addWarnings(const WorkspaceIndex& index, int32_t module, PositionEncoding encoding,
                 Json& diagnostics) {
  const ModuleSummary& summary = index.modules[module];
  const std::vector<lsp::TextSpan>& spans = index.places[module].warnings;
  // The places of each text, the groups in the order of their first places.
  std::map<brenn::configuration::Text, size_t> groupOf;
  std::vector<std::vector<size_t>> groups;
  for (size_t w = 0; w < summary.warnings.size(); ++w) {
    const auto [found, added] = groupOf.try_emplace(summary.warnings[w].text, groups.size());
    if (added)
      groups.emplace_back();
    groups[found->second].push_back(w);
  }
  for (const std::vector<size_t>& group : groups) {
    std::string message = utf8(summary.warnings[group.front()].text);
    if (group.size() > 1)
      message += " (and " + std::to_string(group.size() - 1) +
                 " more like it in this module: lines " + otherLines(spans, group) + ")";
    diagnostics.push_back(diagnostic(spans[group.front()], encoding, kWarning, message));
  }
}

}  // namespace

Json ownDiagnostics(const WorkspaceIndex& index, int32_t module, PositionEncoding encoding) {
  const ModuleSummary& summary = index.modules[module];
  Json diagnostics = Json::array();
  if (!summary.parsed) {
    Json item = diagnostic(index.places[module].error, encoding, kError, utf8(summary.error));
    item["code"] = "parse-error";
    diagnostics.push_back(std::move(item));
  }
  addWarnings(index, module, encoding, diagnostics);
  return diagnostics;
}

std::string callDiagnosticsText(const WorkspaceIndex& index, int32_t module,
                                PositionEncoding encoding) {
  const ModuleSummary& summary = index.modules[module];
  std::string text;
  const int32_t first = index.firstCall[module];
  for (size_t c = 0; c < summary.calls.size(); ++c) {
    const ResolvedCall& call = index.xref.calls[first + c];
    std::string message;
    const char* rule = callProblem(index, call, message);
    const Severity severity = brenn::configuration::severityOf(call.outcome, summary.calls[c].type);
    if (!rule || severity == Severity::None)
      continue;
    const TextSpan& span = index.places[module].calls[c];
    // The keys of `diagnostic`, and "code", in the order Json gives them.
    text += (text.empty() ? "" : ",");
    text += R"({"code":")" + std::string(rule) + R"(","message":)" + messageText(message) +
            R"(,"range":{"end":{"character":)" + std::to_string(span.end.column(encoding)) +
            R"(,"line":)" + std::to_string(span.end.line) + R"(},"start":{"character":)" +
            std::to_string(span.start.column(encoding)) + R"(,"line":)" +
            std::to_string(span.start.line) + R"(}},"severity":)" +
            std::to_string(severity == Severity::Error ? kError : kWarning) +
            R"(,"source":"brenn"})";
  }
  return text;
}

}  // namespace lsp
