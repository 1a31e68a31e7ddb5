// The readable report: a heading line per file, then one line per finding.
#include "cli/brenn/text_report.h"

#include <string>

#include "analyzer/module_analyzer.h"
#include "cli/brenn/report_codes.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

// Turns one analysed module into lines of text. writeTextReport writes the heading, then the
// model's lines if there is a model, then the error if the module did not parse. The last two are
// tested apart, so a module that failed to parse still shows whatever its model holds. The helpers
// return finished lines with their line ends, except span, which gives a piece of a line; the
// model's UTF-16 texts pass through utf8 on the way.
std::string utf8(platform::TextView text) { return platform::utf16ToUtf8(text); }

std::string span(int32_t firstLine, int32_t lastLine, int32_t firstLexem, int32_t lastLexem) {
  return "lines " + std::to_string(firstLine) + "-" + std::to_string(lastLine) + ", lexems " +
         std::to_string(firstLexem) + "-" + std::to_string(lastLexem);
}

// Gives one line for the function and one more for each parameter. The context mask and the
// directive appear as number and words, so mask 3 reads "contexts 3 (client, server)".
std::string functionLines(const FunctionInfo& function) {
  std::string out =
      std::string("  ") + (function.isFunction ? "function " : "procedure ") + utf8(function.name) +
      (function.isExport ? " export" : "") + ": " +
      span(function.lineStart, function.lineFinish, function.lexemStart, function.lexemFinish) +
      ", declaration to line " + std::to_string(function.lineDeclarationFinish) + ", contexts " +
      std::to_string(function.contextMask) + " (" + contextNames(function.contextMask) +
      "), directive " + std::to_string(function.directive82) + " (" +
      directiveName(function.directive82) + "), md5 " + utf8(function.md5) + "\n";
  for (const ParameterInfo& parameter : function.parameters) {
    out += std::string("    parameter ") + (parameter.byValue ? "by value " : "") +
           utf8(parameter.name);
    // Tested for presence, not for content: a default that is present but empty still prints " =
    // ".
    if (parameter.defaultValue)
      out += " = " + utf8(*parameter.defaultValue);
    out += "\n";
  }
  return out;
}

std::string blockLine(const char* name, const BlockInfo& block) {
  // For a block that does not exist the other fields are not read.
  if (!block.exists)
    return std::string("  ") + name + " block: none\n";
  return std::string("  ") + name +
         " block: " + span(block.firstLine, block.lastLine, block.firstLexem, block.lastLexem) +
         ", md5 " + utf8(block.digest) + "\n";
}

std::string callLine(const CallInfo& call) {
  std::string out = "  call type " + std::to_string(call.type) + " (" + callTypeName(call.type) +
                    ") " + utf8(call.name) + ": line " + std::to_string(call.line) + ", lexem " +
                    std::to_string(call.lexem) + ", loop depth " + std::to_string(call.cycle) +
                    (call.needResult ? ", value used" : "") +
                    (call.asFunction ? ", as function" : "") + ", parameters (";
  // The separator goes before each parameter but the first: "a" and "b" give "(a, b)", and a call
  // without parameters gives "()".
  for (size_t i = 0; i < call.parameters.size(); ++i)
    out += (i ? ", " : "") + utf8(call.parameters[i]);
  return out + ")\n";
}

// Each line goes out as soon as it is made: the report of a large module is never held whole.
void writeModelLines(std::ostream& out, const ModuleModel& model) {
  // Each group keeps the model's own order. An empty list adds no line, while the start and end
  // blocks get a line even when they do not exist.
  out << "  module md5 " << utf8(model.moduleDigest) << "\n";
  for (const FunctionInfo& function : model.functions)
    out << functionLines(function);
  out << blockLine("start", model.startBlock) << blockLine("end", model.endBlock);
  for (const CallInfo& call : model.calls)
    out << callLine(call);
  for (const StringInfo& string : model.strings) {
    out << "  string reference " << utf8(string.value) << ": line " << string.line << ", lexem "
        << string.lexem << "\n";
  }
  for (const Text& warning : model.warnings)
    out << "  warning: " << utf8(warning) << "\n";
}

}  // namespace

void writeTextReport(std::ostream& out, std::string_view file, bool parsed,
                     const ModuleAnalyzer& analyzer, const ModuleModel* model) {
  out << platform::printableText(file) << (parsed ? ": parsed\n" : ": not parsed\n");
  if (model)
    writeModelLines(out, *model);
  if (!parsed)
    out << "  error: " << utf8(analyzer.getError()) << "\n";
}

}  // namespace brenn::cli
