// The cross-reference as readable lines that begin with "file:line:", and as JSON Lines.
#pragma once

#include <ostream>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "configuration/answers/cross_reference.h"
#include "platform/text.h"

namespace brenn::cli {

/// The parts of the report to write and the modules they are about; the summary line is always
/// written and counts the whole configuration.
struct XrefSelection {
  bool errors = true;
  bool warnings = true;
  /// The exported definitions nobody calls, or only their own module.
  bool unused = true;
  /// Each definition with its callers, and the calls by module name.
  bool callers = true;
  /// The modules kept to, each named as ModuleIdentity::isNamedBy takes it ("CommonModules.Склад",
  /// "Склад", "Товары.ObjectModule"); none keeps every module.
  std::vector<platform::Text> modules;
};

/// True when `module` is among those `selection` keeps to.
bool selectsModule(const XrefSelection& selection, const configuration::ModuleSummary& module);

/// The problems of `severity` among the calls of the modules `selection` keeps to.
int32_t problemsOf(const XrefSelection& selection,
                   const std::vector<configuration::ModuleSummary>& modules,
                   const configuration::CrossReference& xref, configuration::Severity severity);

/// The errors, the warnings, the exported definitions nobody calls and those only their own
/// module calls, each definition with its callers, and the summary line, as selected; the
/// modules' definitions are written on up to `threads` threads.
void writeXrefText(std::ostream& out, const std::vector<configuration::ModuleSummary>& modules,
                   const configuration::CrossReference& xref, const XrefSelection& selection = {},
                   unsigned threads = 1);

/// The same as records {"record": "call" | "call-by-module-name" | "unused" | "definition" |
/// "summary", ...}.
void writeXrefJson(std::ostream& out, const std::vector<configuration::ModuleSummary>& modules,
                   const configuration::CrossReference& xref, const XrefSelection& selection = {},
                   unsigned threads = 1);

}  // namespace brenn::cli
