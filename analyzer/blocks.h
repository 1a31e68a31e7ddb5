// The start block (code before the first definition) and the end block (after the last).
#pragma once

#include <cstdint>

namespace brenn {

class ModuleModel;

/// Fills `startBlock` and `endBlock` of the model.
void findBlocks(ModuleModel& model);

}  // namespace brenn
