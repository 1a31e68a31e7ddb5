// The facts pass: what a module's model does not keep and the configuration's answers need of
// its lexems, the digests free of layout, the variables of each definition and the calls of
// common modules reached by name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analyzer/calls_by_module_name.h"
#include "analyzer/digest.h"
#include "platform/text.h"

namespace brenn {

class Lexer;
class ModuleModel;

using platform::Text;
using platform::TextView;

/// The digests of a part of a module as a version diff compares it, of its CodeAndComments texts:
/// one changes with its code, the other with its comments.
struct SplitDigests {
  DigestText code;
  DigestText comments;
};

struct DefinitionFacts {
  DigestText bodyMD5;
  /// The definition's variables: `localCount` of ModuleFacts::locals from `firstLocal` on.
  size_t firstLocal = 0;
  size_t localCount = 0;
  /// Over the definition without its name, from the comments and compilation directives just
  /// before it, which describe it, to its end.
  SplitDigests split;
};

/// Consecutive variables of ModuleFacts::locals.
struct LocalNames {
  const TextView* first;
  const TextView* last;
  const TextView* begin() const { return first; }
  const TextView* end() const { return last; }
};

struct ModuleFacts {
  /// The module text, which the facts keep while they point into it.
  std::shared_ptr<const Text> text;
  /// One per definition of the model, in its order.
  std::vector<DefinitionFacts> definitions;
  /// The variables of every definition, in the definitions' order; stretches of the module text.
  std::vector<TextView> locals;
  /// In the order of the module text.
  std::vector<CallByModuleName> callsByModuleName;
  /// The layout-free digest of the whole module.
  DigestText bodyMD5;
  DigestText startBodyMD5;
  DigestText endBodyMD5;
  /// Of the start and end blocks where they exist.
  SplitDigests startSplit;
  SplitDigests endSplit;
  /// Of the comments before the module's first other lexem.
  DigestText headerCommentMD5;
  /// Of the lexems that neither the header comment, nor a block, nor a definition holds: the
  /// comments and region lines between definitions, mostly.
  SplitDigests betweenSplit;

  /// The variables of `definition`, one of `definitions`.
  LocalNames localsOf(const DefinitionFacts& definition) const {
    const TextView* const first = locals.data() + definition.firstLocal;
    return {first, first + definition.localCount};
  }
};

class LayoutFreeText;

/// The stretches of `text` (the layout-free text of `lexer`) whose digests the facts hold, in
/// this order: the module's, its start and end blocks' where they exist, and each definition's,
/// which leaves out the definition's name.
std::vector<JoinedStretch> digestedStretches(const LayoutFreeText& text, const Lexer& lexer,
                                             const ModuleModel& model);

/// Leaves in `facts` the facts of `model` from `lexer`, which holds the lexems the model was
/// built from. The layout-free digests join `digests` (those of the model's own not computed
/// yet, if any), which keeps the texts they are read from until it runs.
void findModuleFacts(const Lexer& lexer, const ModuleModel& model, DigestBatch& digests,
                     ModuleFacts& facts);

}  // namespace brenn
