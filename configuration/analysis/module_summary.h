// What the whole-configuration answers need of one analysed module, whether it was analysed
// in this process or read back from saved JSON Lines.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analyzer/digest.h"
#include "analyzer/module_facts.h"
#include "configuration/analysis/ignore_marks.h"
#include "configuration/analysis/packed_digest.h"
#include "configuration/sources/module_identity.h"
#include "platform/error_text.h"
#include "platform/shared_text.h"
#include "platform/text.h"

namespace brenn {
class ModuleModel;
}  // namespace brenn

namespace brenn::configuration {

/// How a parameter is passed, beside its name.
struct ParameterForm {
  /// The source text of the default value; none when the parameter has none.
  std::optional<platform::SharedText> defaultValue;
  bool byValue = false;
};

struct DefinitionSummary {
  Text name;
  bool isFunction = false;
  bool isExport = false;
  int32_t line = 0;
  int32_t lineFinish = 0;
  PackedDigest md5;
  /// The digest of the definition's lexems without its name and without the white space and
  /// line ends between them: equal for a renamed copy and for a re-indented one.
  PackedDigest bodyMD5;
  /// The names of parameters and variables repeat in a module: the summaries keep each once.
  std::vector<platform::SharedText> parameters;
  /// One per parameter, in the order of `parameters`.
  std::vector<ParameterForm> parameterForms;
  /// The names the definition declares with Перем or assigns as variables.
  std::vector<platform::SharedText> locals;
  /// Empty on both sides when saved lines older than the split digests are read back.
  PackedSplit split;
};

/// The type of a call of a common module reached by name, beyond the host's types 0 to 5: the
/// summaries add one such call after the module's own calls for each of its calls by module name.
constexpr int32_t kCallByModuleNameType = 6;

/// The names of a module's calls repeat: the summaries keep each once (platform::SharedTexts).
struct CallSummary {
  /// "Module.Procedure" for a call by module name, as it resolves.
  platform::SharedText name;
  int32_t type = 0;
  int32_t line = 0;
  /// Index of the enclosing definition; -1 in the start and end blocks.
  int32_t definition = -1;
  /// For a call by module name, the call as written: "Модуль.Списать" through a variable,
  /// `ОбщегоНазначения.ОбщийМодуль("Склад").Списать` directly; empty for the others.
  platform::SharedText written;
  /// 1-based, in UTF-16 units; 0 where saved lines older than the column are read back.
  int32_t column = 0;
  /// The number of arguments written; -1 when the call has no argument list.
  int32_t arguments = -1;
};

/// The summary of a call by module name: `lookupName` is the name of the call that names the
/// module, `variable` is empty for a direct call; its texts are kept in `texts`.
CallSummary callByModuleName(TextView module, TextView procedure, TextView variable,
                             TextView lookupName, int32_t line, int32_t definition,
                             platform::SharedTexts& texts);

struct BlockSummary {
  bool exists = false;
  int32_t line = 0;
  PackedDigest md5;
  /// As DefinitionSummary::bodyMD5, over the whole block.
  PackedDigest bodyMD5;
  PackedSplit split;
};

/// A warning of the analyzer, where it was found.
struct WarningSummary {
  /// Shared by the module's warnings that say the same (platform::SharedTexts): a module's
  /// region lines keep one text between them, not one each.
  platform::SharedText text;
  platform::TextPosition where;
};

struct ModuleSummary {
  /// The path as given, in UTF-8.
  std::string file;
  ModuleIdentity identity;
  bool parsed = false;
  /// False when the module's text could not be had: its file unreadable, its container's entry
  /// broken; `error` says why.
  bool textRead = true;
  Text error;
  /// Where the analyzer stopped; line 0 when the place is unknown (a file that could not be read).
  platform::TextPosition errorPosition;
  PackedDigest moduleMD5;
  /// As DefinitionSummary::bodyMD5, over the whole module.
  PackedDigest bodyMD5;
  std::vector<DefinitionSummary> definitions;
  std::vector<CallSummary> calls;
  /// The attributes and tabular sections of the module's form or object that its description
  /// in the exported files names; empty where there is none.
  std::vector<Text> describedNames;
  /// The analyzer's warnings, kept only where the settings ask for them (the language server's
  /// diagnostics, --diagnostics); saved lines read back give those they hold.
  std::vector<WarningSummary> warnings;
  /// The comments' marks that silence a check's rule; none when read back from saved lines.
  std::vector<IgnoreMark> ignores;
  BlockSummary startBlock;
  BlockSummary endBlock;
  PackedDigest headerCommentMD5;
  /// Empty when the summary was read back from saved lines older than the split digests.
  PackedSplit betweenSplit;
  /// The module text, kept only where an answer shows it (the diff's patches); null otherwise.
  std::shared_ptr<const Text> text;

  /// True when the split digests, which tell comments from code, are known.
  bool hasSplitDigests() const { return !betweenSplit.code.empty(); }
};

/// The summary of a module analysed in this process: `model` is null when the file got none,
/// `facts` are those of the model. With `keepText` the summary keeps the module text.
ModuleSummary summariseModule(const std::string& file, const ModuleIdentity& identity, bool parsed,
                              TextView error, const ModuleModel* model, const ModuleFacts& facts,
                              bool keepText = false);

}  // namespace brenn::configuration
