// The start block (code before the first definition) and the end block (code after the
// last), with their spans and digests.
#include "analyzer/blocks.h"

#include "analyzer/digest.h"
#include "analyzer/lexer.h"
#include "analyzer/module_model.h"

namespace brenn {

namespace {

// The significant lexems of from..to (to excluded); a block that begins with compilation
// directive lines starts at the last of them.
BlockInfo findBlock(const Lexer& lexer, int32_t from, int32_t to) {
  BlockInfo block;
  int32_t pendingDirective = -1;
  for (int32_t i = from; i < to; ++i) {
    LexemKind kind = lexer.lexemAt(i)->kind;
    if (kind == LexemKind::Comment || kind == LexemKind::PreprocessorLine)
      continue;
    if (kind == LexemKind::Directive82Line) {
      if (!block.exists)
        pendingDirective = i;
      continue;
    }
    if (!block.exists) {
      block.firstLexem = pendingDirective >= 0 ? pendingDirective : i;
      block.exists = true;
    }
    block.lastLexem = i;
  }
  return block;
}

void describeBlock(const Lexer& lexer, BlockInfo& block, DigestBatch& digests) {
  if (!block.exists)
    return;
  block.firstLine = lexer.lineOf(block.firstLexem);
  block.lastLine = lexer.lineOf(block.lastLexem);
  int32_t begin = lexer.lexemAt(block.firstLexem)->begin;
  int32_t end = lexer.lexemAt(block.lastLexem)->end;
  digests.add(lexer.moduleText().substr(begin, end - begin), block.digest);
}

}  // namespace

void findBlocks(const Lexer& lexer, ModuleModel& model) {
  DigestBatch digests;
  findBlocks(lexer, model, digests);
  digests.run();
}

void findBlocks(const Lexer& lexer, ModuleModel& model, DigestBatch& digests) {
  // Code between two definitions belongs to neither block.
  if (model.functions.empty()) {
    model.startBlock = BlockInfo();
    model.endBlock = findBlock(lexer, 0, lexer.count());
  } else {
    model.startBlock = findBlock(lexer, 0, model.functions.front().lexemStart);
    model.endBlock = findBlock(lexer, model.functions.back().lexemFinish + 1, lexer.count());
  }
  describeBlock(lexer, model.startBlock, digests);
  describeBlock(lexer, model.endBlock, digests);
}

}  // namespace brenn
