// The problems of brenn check as a SARIF 2.1.0 log, for code scanning: one run, its tool's
// rules, a result per problem with a place and the fingerprint that survives lines shifting.
#pragma once

#include <string>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "configuration/answers/check_problems.h"

namespace brenn::configuration {

struct SarifTool {
  std::string name;
  std::string version;
  /// Left out of the log when empty.
  std::string informationUri;
};

/// The log of `problems` of `modules`. A relative path becomes a URI relative to the base
/// SRCROOT (the folder the paths are relative to, the repository's root in code scanning), an
/// absolute one a file: URI; a module inside a container is placed in the container's file, and
/// named as a logical location by its identity.
std::string sarifLog(const SarifTool& tool, const std::vector<Problem>& problems,
                     const std::vector<ModuleSummary>& modules);

/// The file: URI of an absolute path, '\\' read as '/', what a URI may not hold escaped.
std::string fileUri(const std::string& path);

}  // namespace brenn::configuration
