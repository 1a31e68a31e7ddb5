// Cross-reference reports: both forms walk the modules in order and tell the same things.
#include "cli/brenn/xref_report.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/text.h"

namespace brenn::cli {
namespace {

using configuration::CallOutcome;
using configuration::CallSummary;
using configuration::CrossReference;
using configuration::DefinitionSummary;
using configuration::ModuleSummary;
using configuration::ResolvedCall;
using Json = nlohmann::ordered_json;

std::string utf8(platform::TextView text) { return platform::utf16ToUtf8(text); }

std::string where(const ModuleSummary& module, int32_t line) {
  return platform::printableText(module.file) + ":" + std::to_string(line) + ":";
}

std::string moduleName(const ModuleSummary& module) { return utf8(module.identity.name()); }

std::string definitionName(const ModuleSummary& module, int32_t definition) {
  return moduleName(module) + "." + utf8(module.definitions[definition].name);
}

// The definition holding a call, or the module's code outside any.
std::string callerName(const ModuleSummary& module, const CallSummary& call) {
  return call.definition >= 0 ? definitionName(module, call.definition)
                              : moduleName(module) + " (outside definitions)";
}

bool isReported(CallOutcome outcome) {
  return outcome != CallOutcome::Resolved && outcome != CallOutcome::Outside;
}

std::string problemText(const std::vector<ModuleSummary>& modules, const ResolvedCall& call) {
  const ModuleSummary& module = modules[call.module];
  const CallSummary& summary = module.calls[call.call];
  const std::string name = utf8(summary.name);
  switch (call.outcome) {
  case CallOutcome::NoModule:
    return "error: " + name + ": no common module of this name among the modules";
  case CallOutcome::NoProcedure:
    return "error: " + name + ": " + moduleName(modules[call.target.module]) +
           " has no procedure or function of this name";
  case CallOutcome::NotExported:
    return "error: " + name + ": " +
           definitionName(modules[call.target.module], call.target.definition) + " is not exported";
  case CallOutcome::ProbablyVariable:
    return "warning: " + name + ": probably a method of a variable of " +
           callerName(module, summary) + ", not a call into the common module";
  case CallOutcome::Resolved:
  case CallOutcome::Outside:
  case CallOutcome::Count:
    break;
  }
  return {};
}

std::string summaryText(const configuration::XrefSummary& summary) {
  std::string byType;
  for (size_t type = 0; type < summary.callsByType.size(); ++type)
    byType += (type ? ", " : "") + std::to_string(type) + ": " +
              std::to_string(summary.callsByType[type]);
  int32_t calls = 0;
  for (int32_t count : summary.callsByType)
    calls += count;
  return "xref: " + std::to_string(summary.modules) + " modules, " +
         std::to_string(summary.definitions) + " definitions, " + std::to_string(calls) +
         " calls (by type " + byType + "), " + std::to_string(summary.resolved) + " resolved, " +
         std::to_string(summary.unresolved) + " unresolved, " +
         std::to_string(summary.probablyVariables) + " probably variables, " +
         std::to_string(summary.unusedExports) + " unused exports\n";
}

Json callerJson(const std::vector<ModuleSummary>& modules, const ResolvedCall& call) {
  const ModuleSummary& module = modules[call.module];
  const CallSummary& summary = module.calls[call.call];
  Json caller;
  caller["module"] = moduleName(module);
  caller["file"] = module.file;
  caller["definition"] =
      summary.definition >= 0 ? Json(utf8(module.definitions[summary.definition].name)) : Json();
  caller["line"] = summary.line;
  return caller;
}

void writeLine(std::ostream& out, const Json& record) {
  out << record.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

}  // namespace

void writeXrefText(std::ostream& out, const std::vector<ModuleSummary>& modules,
                   const CrossReference& xref) {
  // Paths and the names taken from them may hold line ends: escaped, one record stays one line.
  auto writeLine = [&](const std::string& line) { out << platform::printableText(line) << "\n"; };
  for (size_t m = 0; m < modules.size(); ++m) {
    const ModuleSummary& module = modules[m];
    for (size_t d = 0; d < module.definitions.size(); ++d) {
      const std::vector<int32_t>& callers = xref.callers[m][d];
      const DefinitionSummary& definition = module.definitions[d];
      writeLine(where(module, definition.line) + " " +
                definitionName(module, static_cast<int32_t>(d)) +
                (definition.isExport ? ", exported, " : ", ") + std::to_string(callers.size()) +
                (callers.size() == 1 ? " caller" : " callers"));
      for (int32_t index : callers) {
        const ResolvedCall& call = xref.calls[index];
        const ModuleSummary& from = modules[call.module];
        const CallSummary& summary = from.calls[call.call];
        writeLine(where(from, summary.line) + "   called by " + callerName(from, summary));
      }
    }
  }
  for (const ResolvedCall& call : xref.calls) {
    if (isReported(call.outcome))
      writeLine(where(modules[call.module], modules[call.module].calls[call.call].line) + " " +
                problemText(modules, call));
  }
  for (const configuration::DefinitionRef& unused : xref.unusedExports) {
    const ModuleSummary& module = modules[unused.module];
    writeLine(where(module, module.definitions[unused.definition].line) +
              " note: " + definitionName(module, unused.definition) +
              " is exported but no call among the modules reaches it");
  }
  out << summaryText(xref.summary);
}

void writeXrefJson(std::ostream& out, const std::vector<ModuleSummary>& modules,
                   const CrossReference& xref) {
  for (size_t m = 0; m < modules.size(); ++m) {
    const ModuleSummary& module = modules[m];
    for (size_t d = 0; d < module.definitions.size(); ++d) {
      Json record;
      record["record"] = "definition";
      record["module"] = moduleName(module);
      record["file"] = module.file;
      record["name"] = utf8(module.definitions[d].name);
      record["line"] = module.definitions[d].line;
      record["isExport"] = module.definitions[d].isExport;
      record["callers"] = Json::array();
      for (int32_t index : xref.callers[m][d])
        record["callers"].push_back(callerJson(modules, xref.calls[index]));
      writeLine(out, record);
    }
  }
  for (const ResolvedCall& call : xref.calls) {
    if (!isReported(call.outcome))
      continue;
    Json record = callerJson(modules, call);
    const CallSummary& summary = modules[call.module].calls[call.call];
    record = Json{{"record", "call"},
                  {"outcome", configuration::outcomeCode(call.outcome)},
                  {"call", utf8(summary.name)},
                  {"type", summary.type},
                  {"module", record["module"]},
                  {"file", record["file"]},
                  {"definition", record["definition"]},
                  {"line", record["line"]},
                  {"target", call.target.module >= 0 ? Json(moduleName(modules[call.target.module]))
                                                     : Json()}};
    writeLine(out, record);
  }
  for (const configuration::DefinitionRef& unused : xref.unusedExports) {
    const ModuleSummary& module = modules[unused.module];
    writeLine(out, Json{{"record", "unused"},
                        {"module", moduleName(module)},
                        {"file", module.file},
                        {"name", utf8(module.definitions[unused.definition].name)},
                        {"line", module.definitions[unused.definition].line}});
  }
  const configuration::XrefSummary& summary = xref.summary;
  writeLine(out, Json{{"record", "summary"},
                      {"modules", summary.modules},
                      {"definitions", summary.definitions},
                      {"callsByType", summary.callsByType},
                      {"resolved", summary.resolved},
                      {"unresolved", summary.unresolved},
                      {"probablyVariables", summary.probablyVariables},
                      {"unusedExports", summary.unusedExports}});
}

}  // namespace brenn::cli
