// The cross-reference of a configuration: every call of every module resolved to the
// definition it reaches, the callers of each definition, the calls that reach nothing, and the
// exported definitions nobody calls or only their own module calls.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "configuration/analysis/module_summary.h"

namespace brenn::configuration {

/// Keep in sync with kOutcomeCodes in cross_reference.cpp.
enum class CallOutcome {
  /// The call reaches a definition of one of the modules.
  Resolved,
  /// Module.Procedure of a common module that is not among the modules.
  NoModule,
  NoProcedure,
  /// The procedure exists but is not exported, so the call fails when its line runs.
  NotExported,
  /// Module.Procedure where the calling definition has a parameter or variable of the
  /// module's name: most likely a method of that variable.
  ProbablyVariable,
  /// Module.Procedure of a form or object module that reaches no exported procedure: the name
  /// may be a form attribute or a tabular section.
  ProbablyAttribute,
  /// Module.Procedure where the form's or object's description names an attribute or a tabular
  /// section of the module's name, which hides the module.
  Attribute,
  /// Search functions, globals, metadata references and the platform's own manager methods:
  /// nothing the modules define.
  Outside,
  /// Module.Procedure of a common module that could not be read or parsed: whether it defines
  /// the procedure is unknown.
  NotAnalysed,
  Count,
};

/// The stable code of an outcome in the JSON Lines: "resolved", "no-module", "no-procedure",
/// "not-exported", "probably-variable", "probably-attribute", "attribute", "outside",
/// "not-analysed".
const char* outcomeCode(CallOutcome outcome);

enum class Severity { None, Warning, Error };

/// What an outcome of a call of `type` tells the maintainer: a call that fails when its line
/// runs is an error; a name that may be something else, a module reached by name that is
/// missing (an optional part left out), or a module that could not be analysed, a warning.
Severity severityOf(CallOutcome outcome, int32_t type);

struct DefinitionRef {
  int32_t module = -1;
  int32_t definition = -1;
};

struct ResolvedCall {
  int32_t module = 0;
  int32_t call = 0;
  CallOutcome outcome = CallOutcome::Outside;
  /// The definition reached (Resolved, NotExported), or the module (NoProcedure, NotAnalysed); -1
  /// otherwise.
  DefinitionRef target;
};

/// The calls of one type and what became of them.
struct TypeCounts {
  int32_t calls = 0;
  int32_t resolved = 0;
  /// NoModule, NoProcedure and NotExported.
  int32_t unresolved = 0;
};

struct XrefSummary {
  int32_t modules = 0;
  int32_t definitions = 0;
  /// Calls of the host's types 0 to 5, then of kCallByModuleNameType.
  std::array<TypeCounts, 7> byType{};
  int32_t resolved = 0;
  int32_t unresolved = 0;
  int32_t probablyVariables = 0;
  int32_t probablyAttributes = 0;
  /// Calls of a described attribute's or tabular section's methods.
  int32_t attributes = 0;
  int32_t errors = 0;
  int32_t warnings = 0;
  int32_t unusedExports = 0;
  int32_t ownModuleExports = 0;
};

struct CrossReference {
  /// One per call of every module, in module order and then call order.
  std::vector<ResolvedCall> calls;
  /// callers[module][definition]: indexes into `calls` of the calls that reach it, in order.
  std::vector<std::vector<std::vector<int32_t>>> callers;
  /// Exported definitions of common and manager modules that no call reaches. Object modules
  /// are left out: their exports are called through object values, which calls do not name; so
  /// are modules that could not be analysed, whose calls are unknown.
  std::vector<DefinitionRef> unusedExports;
  /// The same whose calls all come from their own module: their export could go.
  std::vector<DefinitionRef> ownModuleExports;
  XrefSummary summary;
};

class CallResolver;

/// Resolves every call of `modules`: type 1 in its own module, types 3 and kCallByModuleNameType
/// in the common module of that name, type 4 with a method in the manager module of that object;
/// on up to `jobs` threads, with the same result on any number.
CrossReference crossReference(const std::vector<ModuleSummary>& modules, unsigned jobs = 1);
/// The same through `resolver`, made over `modules`.
CrossReference crossReference(const std::vector<ModuleSummary>& modules,
                              const CallResolver& resolver, unsigned jobs = 1);

/// Adds `call`, of `type`, to the summary's counts (`by` 1), or takes it away from them (`by` -1).
void countCall(const ResolvedCall& call, int32_t type, int32_t by, XrefSummary& summary);

/// Lists the exports that no call or only their own module's calls reach, from the callers.
void listUnusedExports(const std::vector<ModuleSummary>& modules, CrossReference& xref);
/// Lists again, as listUnusedExports would, the definitions `touched` (in any order), whose callers
/// changed, and all those of `module`, whose definitions did.
void relistUnusedExports(const std::vector<ModuleSummary>& modules, int32_t module,
                         std::vector<DefinitionRef> touched, CrossReference& xref);

}  // namespace brenn::configuration
