// Placeholder until this pass lands.
#include "analyzer/string_refs.h"

namespace brenn {

void findStringReferences(ModuleModel&) {}

}  // namespace brenn
