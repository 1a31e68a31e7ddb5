// The difference between two versions of a configuration, or of one module, told by digests:
// modules and definitions paired by name, renamed definitions paired by their bodies.
#pragma once

#include <cstdint>
#include <vector>

#include "configuration/analysis/module_summary.h"

namespace brenn::configuration {

/// Keep in sync with kChangeNames in version_diff.cpp.
enum class Change {
  Unchanged,
  /// Only the line ends or the white space between lexems differ.
  Layout,
  Changed,
  Added,
  Removed,
  /// A definition under a new name whose body is the old one's.
  Renamed,
  Count,
};

/// The stable code of a change in the JSON Lines: "unchanged", "layout", "changed", "added",
/// "removed", "renamed".
const char* changeCode(Change change);
/// The words of the readable report: "changed only in line ends or white space", ...
const char* changeWords(Change change);

struct DefinitionChange {
  Change change = Change::Unchanged;
  /// Indexes into the definitions of the old and the new module; -1 when the side has none.
  int32_t before = -1;
  int32_t after = -1;
};

struct ModuleChange {
  /// Unchanged, Layout, Changed, Added or Removed.
  Change change = Change::Unchanged;
  /// Indexes into the old and the new modules; -1 when the side has none.
  int32_t before = -1;
  int32_t after = -1;
  /// Of a module present in both versions: every definition of either, the old ones in their
  /// order (with their partners), then the added ones.
  std::vector<DefinitionChange> definitions;
  Change startBlock = Change::Unchanged;
  Change endBlock = Change::Unchanged;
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
