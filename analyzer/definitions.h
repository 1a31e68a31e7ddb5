// The definitions pass: every procedure and function with its parameters, export mark,
// spans, context mask, 8.2 directive and digest.
#pragma once

namespace brenn {

class ModuleModel;

/// Walks the top-level lexems; false after the first structural error, whose message is
/// then the model's `errorText`. Definitions found before the error stay in the model.
bool findDefinitions(ModuleModel& model);

}  // namespace brenn
