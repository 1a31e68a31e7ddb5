// The machine-readable report of one analysed module: one JSON object on one line.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace brenn {
class ModuleAnalyzer;
class ModuleModel;
struct ModuleFacts;
}  // namespace brenn

namespace brenn::cli {

/// Writes the report of `model` (null when the file got no model) with the values the add-in's
/// members return, texts in UTF-8, the facts the whole-configuration answers read back (their
/// keys empty when `facts` is null or not those of the model), and the line end. The report
/// reaches `out` in pieces of a bounded size as it is written, so the memory it takes does not
/// grow with its length. `describedNames` are those the description beside the file gives (see
/// configuration::readDescribedNames).
void writeJsonReport(std::ostream& out, std::string_view file, bool parsed,
                     const ModuleAnalyzer& analyzer, const ModuleModel* model,
                     const ModuleFacts* facts = nullptr,
                     const std::vector<platform::Text>& describedNames = {});

/// The report of `model` as one text, without the line end.
std::string jsonReport(std::string_view file, bool parsed, const ModuleAnalyzer& analyzer,
                       const ModuleModel* model, const ModuleFacts* facts = nullptr,
                       const std::vector<platform::Text>& describedNames = {});

/// The report of the analyzer's current model.
std::string jsonReport(std::string_view file, bool parsed, const ModuleAnalyzer& analyzer);

}  // namespace brenn::cli
