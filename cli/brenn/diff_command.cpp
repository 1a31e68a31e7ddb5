// The diff subcommand: both versions gathered alike, two files compared as one module.
#include "cli/brenn/diff_command.h"

#include <utility>

#include "cli/brenn/configuration_input.h"
#include "cli/brenn/configuration_options.h"
#include "cli/brenn/diff_report.h"
#include "configuration/answers/version_diff.h"
#include "configuration/sources/module_files.h"
#include "platform/option_table.h"

namespace brenn::cli {
namespace {

// A module file given as it stands, not a folder or container that happens to hold one module.
bool isSingleModule(const std::string& path,
                    const std::vector<configuration::ModuleSummary>& modules) {
  return modules.size() == 1 && modules[0].file == path;
}

// Whether every module of both versions kept its text; saved lines keep none.
bool keepsTexts(const std::vector<configuration::ModuleSummary>& before,
                const std::vector<configuration::ModuleSummary>& after) {
  for (const std::vector<configuration::ModuleSummary>* side : {&before, &after}) {
    for (const configuration::ModuleSummary& module : *side) {
      if (!module.text)
        return false;
    }
  }
  return true;
}

}  // namespace

int runDiff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool errIsTerminal) {
  ConfigurationOptions options;
  std::string error;
  if (!parseDiffOptions(args, options, error)) {
    err << platform::usageError("brenn diff", error);
    return kTrouble;
  }
  if (options.help) {
    out << diffUsageText();
    return kSame;
  }
  std::vector<configuration::ModuleSummary> before;
  std::vector<configuration::ModuleSummary> after;
  bool wholeBefore = true;
  bool wholeAfter = true;
  // Both sides are gathered before either is analysed, so that the debug log, started before the
  // analyses, is checked against the inputs of both.
  GatheredVersion old = gatherVersion({options.operands[0]}, options);
  GatheredVersion changed =
      old.gathered ? gatherVersion({options.operands[1]}, options) : GatheredVersion();
  // A side not read whole would show its missing parts as changes.
  if (!startDebugLog(options, {&old, &changed}, err) ||
      !analyseVersion(std::move(old), options, errIsTerminal, before, wholeBefore, err) ||
      !analyseVersion(std::move(changed), options, errIsTerminal, after, wholeAfter, err) ||
      !wholeBefore || !wholeAfter)
    return kTrouble;
  if (options.patch && !keepsTexts(before, after))
    err << "brenn: --patch: saved lines hold no module text, so no patch is shown\n";
  configuration::VersionDiff diff;
  // Two module files are two versions of one module, whatever their names.
  if (isSingleModule(options.operands[0], before) && isSingleModule(options.operands[1], after))
    diff.modules.push_back(configuration::diffModules(before[0], after[0]));
  else
    diff = configuration::diffVersions(before, after);
  DiffReportOptions report{options.shownChanges, options.patch};
  configuration::CrossReference xref;
  std::vector<configuration::BrokenCallers> broken;
  if (options.callers) {
    xref = configuration::crossReference(after);
    broken = configuration::brokenCallers(diff, before, after, xref);
    report.brokenCallers = &broken;
    report.xref = &xref;
  }
  if (options.json)
    writeDiffJson(out, before, after, diff, report);
  else
    writeDiffText(out, before, after, diff, report);
  return diff.same() ? kSame : kDifferent;
}

}  // namespace brenn::cli
