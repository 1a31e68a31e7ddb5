// What a graph option names: a module of the configuration, or a procedure of one.
#pragma once

#include <cstdint>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "platform/error_text.h"

namespace brenn::configuration {

/// A module or a procedure of one, as a graph option names it.
struct GraphPoint {
  /// The module of that name; a short name that several modules share names the one of them
  /// that defines the procedure.
  std::vector<int32_t> modules;
  /// Empty when the point is the whole module.
  Text procedure;
};

/// What `name` names: a module by its identity or short name ("Склад", "CommonModules.Склад"),
/// else a procedure of one ("Склад.Остаток"), without regard to case; false with a message that
/// offers the nearest names when it names neither, or the modules it could mean when several.
bool findGraphPoint(const std::vector<ModuleSummary>& modules, TextView name, GraphPoint& point,
                    platform::ErrorText& error);

}  // namespace brenn::configuration
