// Placeholder until the debug log lands.
#include "analyzer/debug_log.h"

namespace brenn {

bool DebugLog::open(platform::TextView, platform::ErrorText&) { return false; }
void DebugLog::close() {}
void DebugLog::write(platform::TextView) {}
void DebugLog::writeBytes(std::string_view) {}

}  // namespace brenn
