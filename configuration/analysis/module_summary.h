// What the whole-configuration answers need of one analysed module, whether it was analysed
// in this process or read back from saved JSON Lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analyzer/digest.h"
#include "analyzer/module_facts.h"
#include "configuration/sources/module_identity.h"
#include "platform/text.h"

namespace brenn {
class ModuleModel;
}  // namespace brenn

namespace brenn::configuration {

struct DefinitionSummary {
  Text name;
  bool isExport = false;
  int32_t line = 0;
  DigestText md5;
  /// The digest of the definition's lexems without its name and without the white space and
  /// line ends between them: equal for a renamed copy and for a re-indented one.
  DigestText bodyMD5;
  std::vector<Text> parameters;
  /// The names the definition declares with Перем or assigns as variables.
  std::vector<Text> locals;
};

struct CallSummary {
  Text name;
  int32_t type = 0;
  int32_t line = 0;
  /// Index of the enclosing definition; -1 in the start and end blocks.
  int32_t definition = -1;
};

struct BlockSummary {
  bool exists = false;
  int32_t line = 0;
  DigestText md5;
  /// As DefinitionSummary::bodyMD5, over the whole block.
  DigestText bodyMD5;
};

struct ModuleSummary {
  /// The path as given, in UTF-8.
  std::string file;
  ModuleIdentity identity;
  bool parsed = false;
  Text error;
  DigestText moduleMD5;
  /// As DefinitionSummary::bodyMD5, over the whole module.
  DigestText bodyMD5;
  std::vector<DefinitionSummary> definitions;
  std::vector<CallSummary> calls;
  BlockSummary startBlock;
  BlockSummary endBlock;
};

/// The summary of a module analysed in this process: `model` is null when the file got none,
/// `facts` are those of the model.
ModuleSummary summariseModule(const std::string& file, const ModuleIdentity& identity, bool parsed,
                              TextView error, const ModuleModel* model, const ModuleFacts& facts);

}  // namespace brenn::configuration
