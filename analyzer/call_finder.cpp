// Placeholder until this pass lands.
#include "analyzer/call_finder.h"

namespace brenn {

bool findCalls(ModuleModel&) { return true; }

}  // namespace brenn
