// The check subcommand: gather and resolve as xref does, find the problems, leave out the known
// ones and those of files not changed, then report.
#include "cli/brenn/check_command.h"

#include <unordered_set>

#include "cli/brenn/check_options.h"
#include "cli/brenn/check_report.h"
#include "cli/brenn/configuration_input.h"
#include "cli/brenn/text_file.h"
#include "cli/exit_codes.h"
#include "configuration/answers/changed_files.h"
#include "configuration/answers/check_baseline.h"
#include "configuration/answers/check_problems.h"
#include "configuration/answers/cross_reference.h"
#include "platform/parallel_runner.h"

namespace brenn::cli {
namespace {

using configuration::ModuleSummary;
using configuration::Problem;

bool problemsOf(const std::vector<std::string>& operands, const CheckOptions& options,
                bool showProgress, std::vector<ModuleSummary>& modules,
                std::vector<Problem>& problems, std::ostream& err) {
  // A module that could not be read or parsed is a problem of its own (parse-error); one that
  // could not be read also makes the run one that could not check.
  bool whole = true;
  if (!loadConfiguration(operands, options.sources, showProgress, modules, whole, err))
    return false;
  const unsigned jobs = options.sources.jobs ? options.sources.jobs : platform::defaultJobs();
  problems = configuration::findProblems(modules, configuration::crossReference(modules, jobs),
                                         options.rules);
  return true;
}

// The problems of the old version, by fingerprint.
bool oldFingerprints(const CheckOptions& options, bool showProgress,
                     std::unordered_set<std::string>& known, std::ostream& err) {
  std::vector<ModuleSummary> modules;
  std::vector<Problem> problems;
  if (!problemsOf({options.since}, options, showProgress, modules, problems, err))
    return false;
  for (const Problem& problem : problems)
    known.insert(problem.fingerprint);
  return true;
}

bool failing(const std::vector<Problem>& problems, configuration::Level failOn) {
  for (const Problem& problem : problems) {
    if (configuration::ruleRow(problem.rule).level >= failOn)
      return true;
  }
  return false;
}

// The problems left once the baseline, the old version and the list of changed files have had
// their say; false when one of them cannot be read.
bool selectProblems(const CheckOptions& options, bool showProgress,
                    const std::vector<ModuleSummary>& modules, std::vector<Problem>& problems,
                    std::ostream& err) {
  std::string error;
  if (!options.baseline.empty()) {
    std::string text;
    std::unordered_set<std::string> known;
    if (!readTextFile(options.baseline, text, error) ||
        !configuration::readBaseline(text, known, error)) {
      err << "brenn: " << (error.rfind(options.baseline, 0) == 0 ? "" : options.baseline + ": ")
          << error << "\n";
      return false;
    }
    problems = configuration::problemsNotIn(std::move(problems), known);
  }
  if (!options.since.empty()) {
    std::unordered_set<std::string> known;
    if (!oldFingerprints(options, showProgress, known, err))
      return false;
    problems = configuration::problemsNotIn(std::move(problems), known);
  }
  if (!options.changedOnly.empty()) {
    std::string list;
    if (!readTextFile(options.changedOnly, list, error)) {
      err << "brenn: " << error << "\n";
      return false;
    }
    problems = configuration::problemsInFiles(std::move(problems), modules,
                                              configuration::changedFilesIn(list));
  }
  return true;
}

void report(const CheckOptions& options, const std::vector<Problem>& problems,
            const std::vector<ModuleSummary>& modules, std::ostream& out, std::ostream& err) {
  const size_t shown = std::min<size_t>(problems.size(), options.maxResults);
  const std::vector<Problem> reported(problems.begin(), problems.begin() + shown);
  switch (options.format) {
  case CheckFormat::Text:
    writeCheckText(out, reported, modules);
    writeCheckSummary(out, problems, modules.size(), problems.size() - shown, options.maxResults);
    break;
  case CheckFormat::Json:
    writeCheckJson(out, reported, modules);
    writeCheckSummary(err, problems, modules.size(), problems.size() - shown, options.maxResults);
    break;
  case CheckFormat::Sarif:
    writeCheckSarif(out, reported, modules);
    writeCheckSummary(err, problems, modules.size(), problems.size() - shown, options.maxResults);
    break;
  }
}

}  // namespace

int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool errIsTerminal) {
  CheckOptions options;
  std::string error;
  if (!parseCheckOptions(args, options, error)) {
    err << platform::usageError("brenn check", error);
    return kCouldNotCheck;
  }
  if (options.help) {
    out << checkUsageText();
    return kNoProblems;
  }
  std::vector<ModuleSummary> modules;
  std::vector<Problem> problems;
  if (!problemsOf(options.sources.operands, options, errIsTerminal, modules, problems, err))
    return kCouldNotCheck;
  if (!options.writeBaseline.empty() &&
      !writeTextFile(options.writeBaseline, configuration::baselineText(problems, modules),
                     error)) {
    err << "brenn: " << error << "\n";
    return kCouldNotCheck;
  }
  if (!selectProblems(options, errIsTerminal, modules, problems, err))
    return kCouldNotCheck;
  report(options, problems, modules, out, err);
  // A module whose text could not be had is reported, but the configuration was not checked.
  for (const ModuleSummary& module : modules) {
    if (!module.textRead)
      return kCouldNotCheck;
  }
  return failing(problems, options.failOn) ? kProblemsFound : kNoProblems;
}

}  // namespace brenn::cli
