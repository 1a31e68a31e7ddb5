// The readable report of one analysed module.
#pragma once

#include <ostream>
#include <string_view>

namespace brenn {
class ModuleAnalyzer;
class ModuleModel;
}  // namespace brenn

namespace brenn::cli {

/// Writes several indented lines on `model` (null when the file got no model), texts in UTF-8,
/// one line at a time.
void writeTextReport(std::ostream& out, std::string_view file, bool parsed,
                     const ModuleAnalyzer& analyzer, const ModuleModel* model);

}  // namespace brenn::cli
