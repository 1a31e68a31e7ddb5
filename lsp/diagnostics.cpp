// Diagnostics: the analyzer's warnings grouped by text within the module, and the problems brenn
// check finds in the calls as the cross-reference resolved them, under its rules and marks.
#include "lsp/diagnostics.h"

#include <limits>
#include <map>
#include <string>

#include "configuration/answers/check_problems.h"
#include "lsp/json_text.h"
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
    const auto [found, added] = groupOf.try_emplace(summary.warnings[w].text.text(), groups.size());
    if (added)
      groups.emplace_back();
    groups[found->second].push_back(w);
  }
  for (const std::vector<size_t>& group : groups) {
    std::string message = utf8(summary.warnings[group.front()].text.text());
    if (group.size() > 1)
      message += " (and " + std::to_string(group.size() - 1) +
                 " more like it in this module: lines " + otherLines(spans, group) + ")";
    diagnostics.push_back(diagnostic(spans[group.front()], encoding, kWarning, message));
  }
}

using CallProblems = std::vector<brenn::configuration::CallProblem>;

// Writes the Diagnostic values of call `call` of `module`, each after a comma, and where they end
// to `ends` if there are any; `problems` is scratch.
void writeCall(const WorkspaceIndex& index, int32_t module, int32_t call, PositionEncoding encoding,
               CallProblems& problems, JsonText& json,
               std::vector<std::pair<int32_t, size_t>>& ends) {
  static const brenn::configuration::RuleSet kRules;
  const ModuleSummary& summary = index.modules[module];
  problems.clear();
  brenn::configuration::findCallProblems(index.modules, summary, call,
                                         index.xref.calls[index.firstCall[module] + call], kRules,
                                         problems);
  const size_t start = json.size();
  const TextSpan& span = index.places[module].calls[call];
  for (const brenn::configuration::CallProblem& problem : problems) {
    if (brenn::configuration::silencedByMark(summary, problem.rule, summary.calls[call].line))
      continue;
    const brenn::configuration::RuleRow& rule = brenn::configuration::ruleRow(problem.rule);
    // The keys of `diagnostic`, and "code", in the order Json gives them.
    json.raw(R"(,{"code":")").raw(rule.id).raw(R"(","message":")").escaped(problem.message);
    json.raw(R"(","range":{"end":{"character":)").number(span.end.column(encoding));
    json.raw(R"(,"line":)").number(span.end.line);
    json.raw(R"(},"start":{"character":)").number(span.start.column(encoding));
    json.raw(R"(,"line":)").number(span.start.line);
    json.raw(R"(}},"severity":)")
        .number(rule.level == brenn::configuration::Level::Error ? kError : kWarning)
        .raw(R"(,"source":"brenn"})");
  }
  if (json.size() != start)
    ends.push_back({call, json.size()});
}

// JSON text makes room for a few kilobytes at once; the text of a module's few diagnostics is kept
// for as long as the module's text, so it gives most of the room back.
void keepTight(std::string& text) {
  if (text.capacity() > 2 * text.size())
    text.shrink_to_fit();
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

CallDiagnostics::CallDiagnostics(const WorkspaceIndex& index, int32_t module,
                                 PositionEncoding encoding) {
  CallProblems problems;
  {
    JsonText json(text_);
    const auto calls = static_cast<int32_t>(index.modules[module].calls.size());
    for (int32_t call = 0; call < calls; ++call)
      writeCall(index, module, call, encoding, problems, json, ends_);
  }
  keepTight(text_);
}

void CallDiagnostics::remake(const WorkspaceIndex& index, int32_t module,
                             const std::vector<int32_t>& calls, PositionEncoding encoding) {
  std::string text;
  std::vector<std::pair<int32_t, size_t>> ends;
  {
    JsonText json(text, text_.size());
    size_t kept = 0;
    // The text of the calls before `call` whose diagnostics stay, copied.
    const auto keepBefore = [&](int32_t call) {
      for (; kept < ends_.size() && ends_[kept].first < call; ++kept) {
        const size_t start = kept == 0 ? 0 : ends_[kept - 1].second;
        json.raw(std::string_view(text_).substr(start, ends_[kept].second - start));
        ends.push_back({ends_[kept].first, json.size()});
      }
    };
    CallProblems problems;
    for (const int32_t call : calls) {
      keepBefore(call);
      if (kept < ends_.size() && ends_[kept].first == call)
        ++kept;
      writeCall(index, module, call, encoding, problems, json, ends);
    }
    keepBefore(std::numeric_limits<int32_t>::max());
  }
  keepTight(text);
  text_ = std::move(text);
  ends_ = std::move(ends);
}

std::string_view CallDiagnostics::elements() const {
  return text_.empty() ? std::string_view() : std::string_view(text_).substr(1);
}

}  // namespace lsp
