// Comparing the debug log with the inputs by the platform's file identities.
#include "cli/brenn/debug_log_guard.h"

#include <cstdio>

#include "cli/brenn/module_reading.h"
#include "platform/file.h"
#include "platform/text.h"

namespace brenn::cli {

// Finds the log's identity once, then compares it with that of each input in turn, stopping at the
// first match. An empty name or a log without an identity gives false at once, and input is
// written only on a match.
bool debugLogIsAnInput(const std::string& debugLog, std::initializer_list<InputPaths> inputs,
                       std::string& input) {
  platform::FileIdentity log;
  if (debugLog.empty() || !platform::fileIdentity(platform::pathFromBytes(debugLog), log))
    return false;
  for (const InputPaths& list : inputs) {
    for (const std::string& path : list.paths) {
      platform::FileIdentity identity;
      // Standard input is identified through its stream, so a log redirected into the run is
      // recognised too.
      const bool known = list.dashIsStandardInput && path == kStandardInput
                             ? platform::fileIdentity(stdin, identity)
                             : platform::fileIdentity(platform::pathFromBytes(path), identity);
      if (known && identity == log) {
        input = path;
        return true;
      }
    }
  }
  return false;
}

}  // namespace brenn::cli
