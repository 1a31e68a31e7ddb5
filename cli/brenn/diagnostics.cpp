// Diagnostic lines: the place, when known, then the severity and the message.
#include "cli/brenn/diagnostics.h"

#include "analyzer/module_analyzer.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

std::string line(std::string_view file, const platform::TextPosition& where,
                 std::string_view severity, TextView message) {
  std::string out(file);
  if (where.line > 0)
    out += ":" + std::to_string(where.line) + ":" + std::to_string(where.column);
  return out + ": " + std::string(severity) + ": " + platform::utf16ToUtf8(message) + "\n";
}

}  // namespace

std::string diagnosticLines(std::string_view file, bool parsed, const ModuleAnalyzer& analyzer,
                            const ModuleModel* model) {
  std::string out;
  // A null model ends the loop before `warnings` is read. warningPositions runs parallel to
  // `warnings` and needs an entry for each of them.
  for (size_t i = 0; model && i < model->warnings.size(); ++i)
    out += line(file, model->warningPositions[i], "warning", model->warnings[i]);
  if (!parsed)
    out += line(file, analyzer.errorPosition(), "error", analyzer.getError());
  return out;
}

}  // namespace brenn::cli
