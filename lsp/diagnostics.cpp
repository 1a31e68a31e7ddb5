// Diagnostics: the analyzer's warnings grouped by text within the module, and the problems brenn
// check finds in the calls as the cross-reference resolved them, under its rules and marks.
#include "lsp/diagnostics.h"

#include <map>
#include <string>

#include "configuration/answers/check_problems.h"
#include "lsp/protocol_values.h"

namespace lsp {
namespace {

using brenn::configuration::ModuleSummary;
using brenn::configuration::WorkspaceIndex;

/// The protocol's DiagnosticSeverity values.
constexpr int kError = 1;
constexpr int kWarning = 2;

std::string utf8(const brenn::configuration::Text& text) { return platform::utf16ToUtf8(text); }

Json diagnostic(const TextSpan& span, PositionEncoding encoding, int severity,
                const std::string& message) {
  return {{"range", range(span, encoding)},
          {"severity", severity},
          {"source", "brenn"},
          {"message", message}};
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
  static const brenn::configuration::RuleSet kRules;
  const ModuleSummary& summary = index.modules[module];
  std::vector<brenn::configuration::CallProblem> found;
  const int32_t first = index.firstCall[module];
  for (size_t c = 0; c < summary.calls.size(); ++c)
    brenn::configuration::findCallProblems(index.modules, summary, static_cast<int32_t>(c),
                                           index.xref.calls[first + c], kRules, found);
  std::string text;
  for (const brenn::configuration::CallProblem& problem : found) {
    if (brenn::configuration::silencedByMark(summary, problem.rule,
                                             summary.calls[problem.call].line))
      continue;
    const brenn::configuration::RuleRow& rule = brenn::configuration::ruleRow(problem.rule);
    const TextSpan& span = index.places[module].calls[problem.call];
    // The keys of `diagnostic`, and "code", in the order Json gives them.
    text += (text.empty() ? "" : ",");
    text += R"({"code":")" + std::string(rule.id) + R"(","message":)" +
            messageText(utf8(problem.message)) + R"(,"range":{"end":{"character":)" +
            std::to_string(span.end.column(encoding)) + R"(,"line":)" +
            std::to_string(span.end.line) + R"(},"start":{"character":)" +
            std::to_string(span.start.column(encoding)) + R"(,"line":)" +
            std::to_string(span.start.line) + R"(}},"severity":)" +
            std::to_string(rule.level == brenn::configuration::Level::Error ? kError : kWarning) +
            R"(,"source":"brenn"})";
  }
  return text;
}

}  // namespace lsp
