// The baseline of brenn check: the fingerprints of the problems a configuration is known to
// have, so that a run reports only new ones. A text file, one problem a line as
// "FINGERPRINT RULE MODULE", sorted, so that its changes read well in a diff.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "configuration/answers/check_problems.h"

namespace brenn::configuration {

/// The baseline text of `problems`, whose modules are `modules`: a comment line, then a line
/// per problem, sorted by module, rule and fingerprint.
std::string baselineText(const std::vector<Problem>& problems,
                         const std::vector<ModuleSummary>& modules);

/// The fingerprints of a baseline's text; lines starting with '#' and empty lines are none.
/// False with "line N: reason" for a line that holds no fingerprint.
bool readBaseline(std::string_view text, std::unordered_set<std::string>& fingerprints,
                  std::string& error);

/// The problems whose fingerprints are not among `known`, in their order.
std::vector<Problem> problemsNotIn(std::vector<Problem> problems,
                                   const std::unordered_set<std::string>& known);

}  // namespace brenn::configuration
