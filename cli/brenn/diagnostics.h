// The error and warnings of an analysed module in the form compilers print and editors read.
#pragma once

#include <string>
#include <string_view>

#include "platform/error_text.h"
#include "platform/text.h"

namespace brenn {
class ModuleAnalyzer;
class ModuleModel;
}  // namespace brenn

namespace brenn::cli {

/// One line per warning of `model` (null when the file got no model) when `withWarnings`, then
/// one for the error when the file was not parsed: "FILE:LINE:COLUMN: warning: MESSAGE",
/// "FILE: error: MESSAGE" where the place is unknown. The messages are the analyzer's, unchanged.
std::string diagnosticLines(std::string_view file, bool parsed, const ModuleAnalyzer& analyzer,
                            const ModuleModel* model, bool withWarnings = true);

/// "FILE:LINE:COLUMN: error: MESSAGE", "FILE: error: MESSAGE" where the place is unknown, without
/// a line end.
std::string errorLine(std::string_view file, const platform::TextPosition& where,
                      platform::TextView message);

/// "FILE:LINE:COLUMN: warning: MESSAGE", without a line end.
std::string warningLine(std::string_view file, const platform::TextPosition& where,
                        platform::TextView message);

}  // namespace brenn::cli
