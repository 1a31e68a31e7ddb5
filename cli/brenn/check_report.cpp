// Check reports: each format a loop over the problems in their order.
#include "cli/brenn/check_report.h"

#include <nlohmann/json.hpp>

#include "brennparser_version.h"
#include "configuration/answers/sarif_log.h"
#include "platform/text.h"

namespace brenn::cli {
namespace {

using configuration::Problem;
using configuration::ruleRow;

// Writes the problems found as text, JSON Lines or SARIF, and a closing count. A problem carries
// its rule, and the level is looked up from that rule's row, here for the text and JSON lines and
// again in the summary's count. The writers take the problems together with the module list they
// index into, so the two must come from the same run. They keep the order they are given and
// neither sort nor filter.
const char* levelOf(const Problem& problem) {
  return configuration::levelWord(ruleRow(problem.rule).level);
}

}  // namespace

void writeCheckText(std::ostream& out, const std::vector<Problem>& problems,
                    const std::vector<configuration::ModuleSummary>& modules) {
  for (const Problem& problem : problems) {
    // problem.module is an index into modules and is not range-checked here.
    std::string place = modules[problem.module].file;
    if (problem.line > 0) {
      place += ":" + std::to_string(problem.line);
      if (problem.column > 0)
        place += ":" + std::to_string(problem.column);
    }
    // The newline is added outside printableText, so the line end does not pass through it.
    out << platform::printableText(place + ": " + levelOf(problem) + ": " +
                                   platform::utf16ToUtf8(problem.message) + " [" +
                                   ruleRow(problem.rule).id + "]")
        << "\n";
  }
}

void writeCheckJson(std::ostream& out, const std::vector<Problem>& problems,
                    const std::vector<configuration::ModuleSummary>& modules) {
  for (const Problem& problem : problems) {
    const configuration::ModuleSummary& module = modules[problem.module];
    // ordered_json keeps the keys in the order written here. Unlike the text form, an unknown line
    // or column is still written, as its 0.
    const nlohmann::ordered_json line = {{"file", module.file},
                                         {"module", platform::utf16ToUtf8(module.identity.name())},
                                         {"line", problem.line},
                                         {"column", problem.column},
                                         {"level", levelOf(problem)},
                                         {"rule", ruleRow(problem.rule).id},
                                         {"message", platform::utf16ToUtf8(problem.message)},
                                         {"fingerprint", problem.fingerprint}};
    // An indent of -1 keeps the object on one line, as JSON Lines needs. The replace handler
    // substitutes invalid UTF-8, for instance in a file name, where the default would throw.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  }
}

void writeCheckSarif(std::ostream& out, const std::vector<Problem>& problems,
                     const std::vector<configuration::ModuleSummary>& modules) {
  const configuration::SarifTool tool{"brenn", BRENNPARSER_VERSION, {}};
  out << configuration::sarifLog(tool, problems, modules);
}

void writeCheckSummary(std::ostream& out, const std::vector<Problem>& problems, size_t modules,
                       size_t leftOut, unsigned maxResults) {
  size_t errors = 0;
  // The comparison adds 1 or 0. Whatever is not an Error is counted as a warning below: 3 problems
  // with 1 error give "1 error, 2 warnings".
  for (const Problem& problem : problems)
    errors += ruleRow(problem.rule).level == configuration::Level::Error;
  out << "brenn check: " << errors << (errors == 1 ? " error, " : " errors, ")
      << problems.size() - errors << (problems.size() - errors == 1 ? " warning" : " warnings")
      << " in " << modules << (modules == 1 ? " module" : " modules") << "\n";
  // The totals above cover only the problems passed in; those left out are reported separately and
  // not added to them.
  if (leftOut)
    out << "brenn check: " << leftOut << " more problems left out (--max-results=" << maxResults
        << ")\n";
}

}  // namespace brenn::cli
