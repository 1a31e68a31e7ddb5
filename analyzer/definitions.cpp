// Placeholder until this pass lands.
#include "analyzer/definitions.h"

namespace brenn {

bool findDefinitions(ModuleModel&) { return true; }

}  // namespace brenn
