// The check that the debug log is none of the files brenn reads: opening the log truncates it,
// so a log that is one of the inputs (by any path) would be read emptied.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace brenn::cli {

/// Paths that a run reads; among them "-" is the standard input when `dashIsStandardInput`, and a
/// file of that name otherwise.
struct InputPaths {
  const std::vector<std::string>& paths;
  bool dashIsStandardInput = false;
};

/// True when the file `debugLog` (UTF-8; empty for none) is one of the `inputs`, compared by
/// identity, not by name; `input` is then the path that names it. Called before the log is
/// opened.
bool debugLogIsAnInput(const std::string& debugLog, std::initializer_list<InputPaths> inputs,
                       std::string& input);

}  // namespace brenn::cli
