// Metadata references of the form Kind.Name[.Part] written inside string literals.
#pragma once

namespace brenn {

class ModuleModel;

/// Appends a StringInfo per distinct reference of each literal; cannot fail.
void findStringReferences(ModuleModel& model);

}  // namespace brenn
