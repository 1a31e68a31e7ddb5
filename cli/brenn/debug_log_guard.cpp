// Comparing the debug log with the inputs by the platform's file identities.
#include "cli/brenn/debug_log_guard.h"

#include <cstdio>
#include <vector>

#include "cli/brenn/module_reading.h"
#include "platform/file.h"
#include "platform/text.h"

namespace brenn::cli {

bool debugLogIsAnInput(const Options& options, std::string& input) {
  platform::FileIdentity log;
  if (options.debugLog.empty() ||
      !platform::fileIdentity(platform::pathFromBytes(options.debugLog), log))
    return false;
  for (const std::vector<std::string>* inputs : {&options.globalsFrom, &options.files}) {
    for (const std::string& path : *inputs) {
      platform::FileIdentity identity;
      const bool known = inputs == &options.files && path == kStandardInput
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
