// The start block (code before the first definition) and the end block (after the last).
#pragma once

#include <cstdint>

namespace brenn {

class DigestBatch;
class Lexer;
class ModuleModel;

/// Fills `startBlock` and `endBlock` of the model.
void findBlocks(const Lexer& lexer, ModuleModel& model);
/// The same, the blocks' digests left to `digests`, which computes them when it runs.
void findBlocks(const Lexer& lexer, ModuleModel& model, DigestBatch& digests);

}  // namespace brenn
