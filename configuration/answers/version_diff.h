// The difference between two versions of a configuration, or of one module, told by digests:
// modules and definitions paired by name, renamed definitions paired by their bodies, each
// change of the kind its strongest part gives it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "configuration/analysis/module_summary.h"

namespace brenn::configuration {

/// The kinds of change from the weakest to the strongest, so that a module takes the greatest of
/// its parts'. Keep in sync with kChangeNames in version_diff.cpp.
enum class Change {
  Unchanged,
  /// Only the line ends or the white space between lexems differ.
  Layout,
  /// Only comments or region lines differ.
  Comments,
  /// The same definition at another place in the module.
  Moved,
  /// A definition under a new name (also one that differs in letter case) whose code is the old.
  Renamed,
  /// The code differs.
  Changed,
  Added,
  Removed,
  Count,
};

/// The stable code of a change in the JSON Lines: "unchanged", "layout", "comments", "moved",
/// "renamed", "changed", "added", "removed".
const char* changeCode(Change change);
/// The words of the readable report: "white space or line ends only", "comments only", ...
const char* changeWords(Change change);

/// The parts of a module a change is told of. Keep in sync with kPartCodes in version_diff.cpp.
enum class ModulePart {
  HeaderComment,
  StartBlock,
  EndBlock,
  Definitions,
  /// The order of the definitions: Moved when one stands elsewhere.
  Order,
  /// Comments, region lines and code between definitions that neither block holds.
  Between,
  Count,
};
constexpr size_t kModulePartCount = static_cast<size_t>(ModulePart::Count);

/// The stable code of a part: "header", "start", "end", "definitions", "order", "between".
const char* partCode(ModulePart part);
/// The words of the readable report: "header comment", "start block", ...
const char* partWords(ModulePart part);

/// One difference between the old and the new heading of a definition. Keep in sync with
/// kSignatureWords in version_diff.cpp.
enum class SignatureChange {
  ParameterAdded,
  ParameterRemoved,
  ParameterRenamed,
  DefaultChanged,
  ByValueAdded,
  ByValueRemoved,
  ExportRemoved,
  ExportAdded,
  NowProcedure,
  NowFunction,
  Count,
};

struct SignatureDifference {
  SignatureChange change = SignatureChange::ParameterAdded;
  /// The parameter's old name (its new one where it was added); empty for the definition.
  Text parameter;
  /// Of a renamed parameter, its new name.
  Text renamedTo;
};

/// "parameter Б added", "parameter А renamed to Б", "Знач added to А", "export removed", ...
std::string signatureWords(const SignatureDifference& difference);

struct DefinitionChange {
  Change change = Change::Unchanged;
  /// Indexes into the definitions of the old and the new module; -1 when the side has none.
  int32_t before = -1;
  int32_t after = -1;
  /// Of a definition on both sides: its body compared (Unchanged, Layout, Comments, Changed),
  /// whether its name differs, also in letter case only, and whether it stands elsewhere.
  Change content = Change::Unchanged;
  bool renamed = false;
  bool moved = false;
  std::vector<SignatureDifference> signature;
};

struct ModuleChange {
  /// Unchanged to Changed by its strongest part, or Added or Removed.
  Change change = Change::Unchanged;
  /// Indexes into the old and the new modules; -1 when the side has none.
  int32_t before = -1;
  int32_t after = -1;
  /// Of a module present in both versions: every definition of either, the old ones in their
  /// order (with their partners), then the added ones.
  std::vector<DefinitionChange> definitions;
  /// Of a module present in both versions, by ModulePart: the blocks Added or Removed where one
  /// side has none, Definitions the strongest of the definitions' changes but Moved.
  std::array<Change, kModulePartCount> parts{};
  /// False when either side was read from saved lines without the split digests: the kinds are
  /// then those the layout-free digests tell, a change of comments one of code, no header part.
  bool splitKnown = true;

  Change part(ModulePart which) const { return parts[static_cast<size_t>(which)]; }
};

struct VersionDiff {
  /// The old modules in their order (paired or removed), then the added ones.
  std::vector<ModuleChange> modules;

  bool same() const;
};

/// Pairs the modules of the two versions by identity.
VersionDiff diffVersions(const std::vector<ModuleSummary>& before,
                         const std::vector<ModuleSummary>& after);

/// Compares two modules as versions of one, whatever their paths; module indexes are 0.
ModuleChange diffModules(const ModuleSummary& before, const ModuleSummary& after);

}  // namespace brenn::configuration
