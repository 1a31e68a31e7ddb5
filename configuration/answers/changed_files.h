// The list of changed files a check keeps its report to, as `git diff --name-only` prints it: the
// modules it names are those whose problems are reported, while all modules are resolved.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "configuration/answers/check_problems.h"

namespace brenn::configuration {

/// The paths of a list, one a line: CR LF or LF, a leading "./" dropped, empty lines skipped,
/// '\\' read as '/'.
std::vector<std::string> changedFilesIn(std::string_view list);

/// The problems of the modules a path of `changed` names: the module's path itself, or its end
/// after a folder (a path relative to the input's root), or a container holding the module.
std::vector<Problem> problemsInFiles(std::vector<Problem> problems,
                                     const std::vector<ModuleSummary>& modules,
                                     const std::vector<std::string>& changed);

}  // namespace brenn::configuration
