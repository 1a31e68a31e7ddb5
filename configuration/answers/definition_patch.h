// The changed code of a definition as a unified diff of its two versions' lines.
#pragma once

#include <string>

#include "configuration/analysis/module_summary.h"

namespace brenn::configuration {

/// The hunks ("@@ -a,b +c,d @@" and the lines after, numbered as in the module files) that turn
/// the lines of `old` in `before` into those of `now` in `after`, three lines of context each;
/// empty when either module's text was not kept.
std::string definitionPatch(const ModuleSummary& before, const DefinitionSummary& old,
                            const ModuleSummary& after, const DefinitionSummary& now);

}  // namespace brenn::configuration
