// The readable report of one analysed module.
#pragma once

#include <string>
#include <string_view>

namespace brenn {
class ModuleAnalyzer;
class ModuleModel;
}  // namespace brenn

namespace brenn::cli {

/// Several indented lines on `model` (null when the file got no model), texts in UTF-8.
std::string textReport(std::string_view file, bool parsed, const ModuleAnalyzer& analyzer,
                       const ModuleModel* model);

}  // namespace brenn::cli
