// Diagnostic lines: the place, when known, then the severity and the message.
#include "cli/brenn/diagnostics.h"

#include "analyzer/module_analyzer.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

std::string place(std::string_view file, const platform::TextPosition& where,
                  std::string_view severity, TextView message) {
  // A path may hold line ends: escaped, it cannot start a line of its own.
  std::string out = platform::printableText(file);
  if (where.line > 0)
    out += ":" + std::to_string(where.line) + ":" + std::to_string(where.column);
  return out + ": " + std::string(severity) + ": " + platform::utf16ToUtf8(message);
}

}  // namespace

std::string errorLine(std::string_view file, const platform::TextPosition& where,
                      TextView message) {
  return place(file, where, "error", message);
}

std::string warningLine(std::string_view file, const platform::TextPosition& where,
                        TextView message) {
  return place(file, where, "warning", message);
}

std::string diagnosticLines(std::string_view file, bool parsed, const ModuleAnalyzer& analyzer,
                            const ModuleModel* model, bool withWarnings) {
  std::string out;
  for (size_t i = 0; withWarnings && model && i < model->warnings.size(); ++i)
    out += warningLine(file, model->warningPositions[i], model->warnings[i]) + "\n";
  if (!parsed)
    out += errorLine(file, analyzer.errorPosition(), analyzer.getError()) + "\n";
  return out;
}

}  // namespace brenn::cli
