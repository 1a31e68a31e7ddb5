// Placeholder until this pass lands.
#include "analyzer/blocks.h"

namespace brenn {

void findBlocks(ModuleModel&) {}

}  // namespace brenn
