// The start block (code before the first definition) and the end block (after the last).
#pragma once

#include <cstdint>

namespace brenn {

class Lexer;
class ModuleModel;

/// Fills `startBlock` and `endBlock` of the model.
void findBlocks(const Lexer& lexer, ModuleModel& model);

}  // namespace brenn
