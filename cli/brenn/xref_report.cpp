// Cross-reference reports: both forms tell the same things in the same order, errors first.
#include "cli/brenn/xref_report.h"

#include <array>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/parallel_runner.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

using configuration::CallOutcome;
using configuration::CallSummary;
using configuration::CrossReference;
using configuration::DefinitionRef;
using configuration::DefinitionSummary;
using configuration::kCallByModuleNameType;
using configuration::ModuleSummary;
using configuration::ResolvedCall;
using configuration::Severity;
using Json = nlohmann::ordered_json;

// Turns a resolved cross-reference into a report, either as readable lines or as one JSON record
// per line. Calls and definitions are held as indexes into the module summaries, so the module
// vector must be the one the cross-reference was made from, in the same order. Both writers share
// the walks over problems and unused exports, then write the definitions with their callers module
// by module, and end with the summary. The module filter is selectsModule throughout, and the
// summary alone ignores the selection.
std::string utf8(platform::TextView text) { return platform::utf16ToUtf8(text); }

// Ends in a colon without a space, so the caller of this function adds its own separator: one
// space before a problem, three before an indented "called by" line.
std::string where(const ModuleSummary& module, int32_t line) {
  return platform::printableText(module.file) + ":" + std::to_string(line) + ":";
}

// Each selected module's definitions with their callers, by `writeModule`: most of a report's
// lines, so the modules are written side by side on `threads` threads and printed in their order.
void writeEachModule(std::ostream& out, const std::vector<ModuleSummary>& modules,
                     const XrefSelection& selection, unsigned threads,
                     const std::function<void(size_t, std::ostream&)>& writeModule) {
  // A stream without a buffer drops whatever is written to it. The runner asks for an error
  // stream, and the task below leaves its own unused.
  std::ostream none(nullptr);
  // The task may run on several threads at once, so `writeModule` must only read what the modules
  // share and write to the stream it is handed, not to `out`.
  platform::runInOrder(
      modules.size(), threads,
      [&](size_t m, std::ostream& moduleOut, std::ostream&) {
        // A module that is not selected still takes its turn and writes nothing. This keeps `m` a
        // true index into `modules`, which the writers also use for `xref.callers`.
        if (selectsModule(selection, modules[m]))
          writeModule(m, moduleOut);
        // A skipped module ends the same way as a written one.
        return true;
      },
      out, none);
}

std::string moduleName(const ModuleSummary& module) { return utf8(module.identity.name()); }

// The index is not checked: a call outside any definition has a negative one and must go through
// callerName instead.
std::string definitionName(const ModuleSummary& module, int32_t definition) {
  return moduleName(module) + "." + utf8(module.definitions[definition].name);
}

// The definition holding a call, or the module's code outside any.
std::string callerName(const ModuleSummary& module, const CallSummary& call) {
  return call.definition >= 0 ? definitionName(module, call.definition)
                              : moduleName(module) + " (outside definitions)";
}

bool isByModuleName(const CallSummary& call) { return call.type == kCallByModuleNameType; }

// The call as the module writes it and, reached by module name, what it resolves as.
std::string callText(const CallSummary& call) {
  // With "A.B" written in the module and "C.D" as the resolved name, this gives "A.B (C.D by
  // module name)"; for other calls the name stands alone.
  return isByModuleName(call) ? utf8(call.written) + " (" + utf8(call.name) + " by module name)"
                              : utf8(call.name);
}

// The severity depends on the call's type as well as on the outcome. The words "error" and
// "warning" in problemText are spelled out separately, so a change of severity has to be made in
// both places.
Severity severityOf(const std::vector<ModuleSummary>& modules, const ResolvedCall& call) {
  return configuration::severityOf(call.outcome, modules[call.module].calls[call.call].type);
}

// Gives the text after the position. The cases that name a target index `modules` with it, so
// those outcomes must carry a valid target module, and NotExported a valid definition too;
// NoModule does not touch the target.
std::string problemText(const std::vector<ModuleSummary>& modules, const ResolvedCall& call) {
  const ModuleSummary& module = modules[call.module];
  const CallSummary& summary = module.calls[call.call];
  const std::string name = callText(summary);
  // The part before the first dot: "Склад.Остаток" gives "Склад". Without a dot, find returns npos
  // and substr keeps the whole name.
  const std::string first =
      utf8(platform::TextView(summary.name).substr(0, summary.name.find(u'.')));
  switch (call.outcome) {
  case CallOutcome::NoModule:
    // The same outcome is only a warning for a call by module name, where the missing module may
    // be an optional part, and an error for a call written directly.
    return isByModuleName(summary)
               ? "warning: " + name + ": no common module " + first +
                     " among the modules; an optional part left out?"
               : "error: " + name + ": no common module of this name among the modules";
  case CallOutcome::NoProcedure:
    return "error: " + name + ": " + moduleName(modules[call.target.module]) +
           " has no procedure or function of this name";
  case CallOutcome::NotAnalysed:
    return "warning: " + name + ": " + moduleName(modules[call.target.module]) +
           " could not be analysed, so the call is not checked";
  case CallOutcome::NotExported:
    return "error: " + name + ": " +
           definitionName(modules[call.target.module], call.target.definition) + " is not exported";
  case CallOutcome::ProbablyVariable:
    return "warning: " + name + ": probably a method of a variable of " +
           callerName(module, summary) + ", not a call into the common module";
  case CallOutcome::ProbablyAttribute:
    return "warning: " + name + ": " + first +
           " may be a form attribute or a tabular section; the common module of this name has "
           "no exported procedure of this name";
  // Named one by one instead of under a default, so that a compiler which checks switches over
  // enums can point here when an outcome is added.
  case CallOutcome::Resolved:
  case CallOutcome::Attribute:
  case CallOutcome::Outside:
  case CallOutcome::Count:
    break;
  }
  // Calls are picked for the report by severity, not by whether they have a text. An outcome that
  // becomes an error or a warning needs a case above, or its line would hold the position alone.
  return {};
}

std::string summaryText(const configuration::XrefSummary& summary) {
  // ORDER of the call types: the resolution answers own, common module, manager and by module
  // name calls, which are named where their resolved and unresolved ones are counted.
  static constexpr const char* kResolvedTypes[] = {
      nullptr, "own", nullptr, "common module", "manager", nullptr, "by module name"};
  // The table is indexed by call type, so a new type must get an entry here, null if its
  // resolution is not to be shown. The check stops the build when the sizes differ.
  static_assert(std::size(kResolvedTypes) == std::tuple_size_v<decltype(summary.byType)>);
  std::string calls;
  std::string resolution;
  int32_t total = 0;
  // One pass builds both lists: every type goes into the total and the list of calls, but only the
  // named ones into the resolution.
  for (size_t type = 0; type < summary.byType.size(); ++type) {
    const configuration::TypeCounts& counts = summary.byType[type];
    total += counts.calls;
    const bool byName = static_cast<int32_t>(type) == kCallByModuleNameType;
    // Types are shown by number, except the one by module name, as in "0: 12, 1: 40, ..., by
    // module name: 3".
    calls += (type ? ", " : "") + (byName ? std::string("by module name") : std::to_string(type)) +
             ": " + std::to_string(counts.calls);
    // The comma depends on what is already in the text, not on `type`, because type 0 has no name
    // and the list starts with type 1, as in "own 38/2, common module 9/0".
    if (kResolvedTypes[type])
      resolution += (resolution.empty() ? "" : ", ") + std::string(kResolvedTypes[type]) + " " +
                    std::to_string(counts.resolved) + "/" + std::to_string(counts.unresolved);
  }
  // Brings its own line end, since writeXrefText sends it straight to the stream.
  return "xref: " + std::to_string(summary.modules) + " modules, " +
         std::to_string(summary.definitions) + " definitions, " + std::to_string(total) +
         " calls (by type " + calls + "); resolved/unresolved: " + resolution + "; " +
         std::to_string(summary.errors) + " errors, " + std::to_string(summary.warnings) +
         " warnings (" + std::to_string(summary.probablyVariables) + " probably variables, " +
         std::to_string(summary.probablyAttributes) + " probably attributes), " +
         std::to_string(summary.attributes) + " calls of described attributes; unused exports: " +
         std::to_string(summary.unusedExports) + " never called, " +
         std::to_string(summary.ownModuleExports) + " called only from their own module\n";
}

// Describes the calling side of a call. It serves as an element of a definition's "callers" and as
// the source of the position fields in callJson. The Json type here keeps insertion order, so the
// order of these assignments is the order of the keys in the output.
Json callerJson(const std::vector<ModuleSummary>& modules, const ResolvedCall& call) {
  const ModuleSummary& module = modules[call.module];
  const CallSummary& summary = module.calls[call.call];
  Json caller;
  caller["module"] = moduleName(module);
  caller["file"] = module.file;
  // A call outside any definition gets null, so the key is there in either case.
  caller["definition"] =
      summary.definition >= 0 ? Json(utf8(module.definitions[summary.definition].name)) : Json();
  caller["line"] = summary.line;
  // Null unless the call goes by module name; then it is the text the module holds.
  caller["through"] = isByModuleName(summary) ? Json(utf8(summary.written)) : Json();
  return caller;
}

// Returns a null pointer when there is no problem. Test it before making a Json of it, as callJson
// does.
const char* severityCode(Severity severity) {
  return severity == Severity::Error     ? "error"
         : severity == Severity::Warning ? "warning"
                                         : nullptr;
}

// Serves both the problems and the calls by module name without one; the latter have a null
// severity.
Json callJson(const std::vector<ModuleSummary>& modules, const ResolvedCall& call) {
  const Json caller = callerJson(modules, call);
  const CallSummary& summary = modules[call.module].calls[call.call];
  const char* severity = severityCode(severityOf(modules, call));
  // A braced list whose elements are all pairs starting with a string becomes an object, not an
  // array. A negative target module means that the call has no target, and "target" is then null.
  Json record = {
      {"record", isByModuleName(summary) ? "call-by-module-name" : "call"},
      {"outcome", configuration::outcomeCode(call.outcome)},
      {"severity", severity ? Json(severity) : Json()},
      {"call", utf8(summary.name)},
      {"type", summary.type},
      {"module", caller["module"]},
      {"file", caller["file"]},
      {"definition", caller["definition"]},
      {"line", caller["line"]},
      {"target", call.target.module >= 0 ? Json(moduleName(modules[call.target.module])) : Json()}};
  // Added after the fixed keys and only for this kind of record, so a reader of the output must
  // not expect "written" in a plain "call".
  if (isByModuleName(summary))
    record["written"] = utf8(summary.written);
  return record;
}

// The indent of -1 keeps a record on one line, which JSON Lines needs. Non-ASCII letters stay as
// UTF-8, and bytes that are not valid UTF-8 are replaced, where the default handler would throw
// and end the report halfway.
void writeLine(std::ostream& out, const Json& record) {
  out << record.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// The calls of the selected modules, in order, that `take` accepts.
template <class Take, class Write>
void eachCall(const std::vector<ModuleSummary>& modules, const CrossReference& xref,
              const XrefSelection& selection, Take take, Write write) {
  for (const ResolvedCall& call : xref.calls) {
    // `take` is asked first and so sees calls of modules that are not selected too; it should only
    // decide, and leave counting and printing to `write`.
    if (take(call) && selectsModule(selection, modules[call.module]))
      write(call);
  }
}

// The problems first, errors before warnings, then the calls by module name that are none.
template <class Write>
void eachReportedCall(const std::vector<ModuleSummary>& modules, const CrossReference& xref,
                      const XrefSelection& selection, Write write) {
  // Each wanted severity gets its own walk over all the calls. That puts every error before the
  // first warning while each group keeps the order of `xref.calls`.
  const struct {
    bool wanted;
    Severity severity;
  } parts[] = {{selection.errors, Severity::Error}, {selection.warnings, Severity::Warning}};
  for (const auto& part : parts) {
    if (part.wanted)
      eachCall(
          modules, xref, selection,
          [&](const ResolvedCall& call) { return severityOf(modules, call) == part.severity; },
          write);
  }
}

// Passes on the exports nobody calls, then those called only from their own module; the flag given
// to `write` is true for the second list.
template <class Write>
void eachUnused(const std::vector<ModuleSummary>& modules, const CrossReference& xref,
                const XrefSelection& selection, Write write) {
  if (!selection.unused)
    return;
  // Pointers avoid copying the lists and let the comparison below tell which one is being walked.
  for (const auto* list : {&xref.unusedExports, &xref.ownModuleExports}) {
    for (const DefinitionRef& unused : *list) {
      if (selectsModule(selection, modules[unused.module]))
        write(unused, list == &xref.ownModuleExports);
    }
  }
}

}  // namespace

// An empty list selects everything; otherwise one matching name is enough.
bool selectsModule(const XrefSelection& selection, const ModuleSummary& module) {
  if (selection.modules.empty())
    return true;
  for (const platform::Text& wanted : selection.modules) {
    if (module.identity.isNamedBy(wanted))
      return true;
  }
  return false;
}

// Applies the module filter but not the `errors` and `warnings` switches: errors are counted even
// when the selection leaves them out of the report.
int32_t problemsOf(const XrefSelection& selection, const std::vector<ModuleSummary>& modules,
                   const CrossReference& xref, Severity severity) {
  int32_t problems = 0;
  eachCall(
      modules, xref, selection,
      [&](const ResolvedCall& call) { return severityOf(modules, call) == severity; },
      [&](const ResolvedCall&) { ++problems; });
  return problems;
}

void writeXrefText(std::ostream& out, const std::vector<ModuleSummary>& modules,
                   const CrossReference& xref, const XrefSelection& selection, unsigned threads) {
  // Paths and the names taken from them may hold line ends: escaped, one record stays one line.
  auto writeLine = [](std::ostream& to, const std::string& line) {
    // The line end is added after the escaping, otherwise it would be escaped with the rest. This
    // lambda hides the JSON writeLine of the same name inside this function.
    to << platform::printableText(line) << "\n";
  };
  eachReportedCall(modules, xref, selection, [&](const ResolvedCall& call) {
    writeLine(out, where(modules[call.module], modules[call.module].calls[call.call].line) + " " +
                       problemText(modules, call));
  });
  eachUnused(modules, xref, selection, [&](const DefinitionRef& unused, bool ownModuleCalls) {
    const ModuleSummary& module = modules[unused.module];
    writeLine(out, where(module, module.definitions[unused.definition].line) +
                       " note: " + definitionName(module, unused.definition) +
                       (ownModuleCalls
                            ? " is exported but only its own module calls it; its export could go"
                            : " is exported but no call among the modules reaches it"));
  });
  if (selection.callers) {
    writeEachModule(out, modules, selection, threads, [&](size_t m, std::ostream& moduleOut) {
      const ModuleSummary& module = modules[m];
      for (size_t d = 0; d < module.definitions.size(); ++d) {
        // `xref.callers` runs parallel to the modules and their definitions, and its values are
        // indexes into `xref.calls`.
        const std::vector<int32_t>& callers = xref.callers[m][d];
        const DefinitionSummary& definition = module.definitions[d];
        writeLine(moduleOut, where(module, definition.line) + " " +
                                 definitionName(module, static_cast<int32_t>(d)) +
                                 (definition.isExport ? ", exported, " : ", ") +
                                 std::to_string(callers.size()) +
                                 (callers.size() == 1 ? " caller" : " callers"));
        // Callers are not filtered by the selection: a selected module's definition also shows its
        // calls from modules left out. The position is that of the call in the calling module, not
        // of the definition.
        for (int32_t index : callers) {
          const ResolvedCall& call = xref.calls[index];
          const ModuleSummary& from = modules[call.module];
          const CallSummary& summary = from.calls[call.call];
          writeLine(moduleOut,
                    where(from, summary.line) + "   called by " + callerName(from, summary) +
                        (isByModuleName(summary) ? " through " + utf8(summary.written) : ""));
        }
      }
    });
  }
  // Written whatever is selected, and only after all the module texts.
  out << summaryText(xref.summary);
}

// Follows the order of the text form, with one more group: the calls by module name that have no
// problem get records of their own between the unused exports and the definitions.
void writeXrefJson(std::ostream& out, const std::vector<ModuleSummary>& modules,
                   const CrossReference& xref, const XrefSelection& selection, unsigned threads) {
  eachReportedCall(modules, xref, selection,
                   [&](const ResolvedCall& call) { writeLine(out, callJson(modules, call)); });
  eachUnused(modules, xref, selection, [&](const DefinitionRef& unused, bool ownModuleCalls) {
    const ModuleSummary& module = modules[unused.module];
    writeLine(out, Json{{"record", "unused"},
                        {"module", moduleName(module)},
                        {"file", module.file},
                        {"name", utf8(module.definitions[unused.definition].name)},
                        {"line", module.definitions[unused.definition].line},
                        {"calledFrom", ownModuleCalls ? "own-module" : "nowhere"}});
  });
  if (selection.callers) {
    eachCall(
        modules, xref, selection,
        [&](const ResolvedCall& call) {
          // Calls by module name with a problem belong to eachReportedCall, so taking only those
          // without severity keeps a call from being written twice. With warnings switched off,
          // the ones that are warnings do not appear here either.
          return isByModuleName(modules[call.module].calls[call.call]) &&
                 severityOf(modules, call) == Severity::None;
        },
        [&](const ResolvedCall& call) { writeLine(out, callJson(modules, call)); });
  }
  if (selection.callers) {
    writeEachModule(out, modules, selection, threads, [&](size_t m, std::ostream& moduleOut) {
      const ModuleSummary& module = modules[m];
      for (size_t d = 0; d < module.definitions.size(); ++d) {
        Json record;
        record["record"] = "definition";
        record["module"] = moduleName(module);
        record["file"] = module.file;
        record["name"] = utf8(module.definitions[d].name);
        record["line"] = module.definitions[d].line;
        record["isExport"] = module.definitions[d].isExport;
        // Set before the loop so that a definition without callers has an empty array and not a
        // missing key.
        record["callers"] = Json::array();
        for (int32_t index : xref.callers[m][d])
          record["callers"].push_back(callerJson(modules, xref.calls[index]));
        // This is the JSON writeLine of the namespace, writing to the module's own stream because
        // the lambda may run on another thread.
        writeLine(moduleOut, record);
      }
    });
  }
  const configuration::XrefSummary& summary = xref.summary;
  Json byType = Json::array();
  Json callsByType = Json::array();
  for (size_t type = 0; type < summary.byType.size(); ++type) {
    const configuration::TypeCounts& counts = summary.byType[type];
    // `callsByType` holds bare counts whose position is the type. Leaving out the type by module
    // name shifts nothing as long as it is the last one, as it is in kResolvedTypes; `byType`
    // names each type and includes it.
    if (static_cast<int32_t>(type) != kCallByModuleNameType)
      callsByType.push_back(counts.calls);
    byType.push_back({{"type", type},
                      {"calls", counts.calls},
                      {"resolved", counts.resolved},
                      {"unresolved", counts.unresolved}});
  }
  writeLine(out, Json{{"record", "summary"},
                      {"modules", summary.modules},
                      {"definitions", summary.definitions},
                      {"callsByType", callsByType},
                      {"resolved", summary.resolved},
                      {"unresolved", summary.unresolved},
                      {"probablyVariables", summary.probablyVariables},
                      {"unusedExports", summary.unusedExports},
                      {"byType", byType},
                      {"probablyAttributes", summary.probablyAttributes},
                      {"attributes", summary.attributes},
                      {"errors", summary.errors},
                      {"warnings", summary.warnings},
                      {"ownModuleExports", summary.ownModuleExports}});
}

}  // namespace brenn::cli
