// The modules of one version of a configuration, gathered from the operands of xref or diff by
// the configuration's sources and analysis, their messages told on stderr.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/brenn/configuration_options.h"
#include "configuration/analysis/module_summary.h"

namespace brenn::cli {

/// The summaries of the modules named by `operands`: JSON Lines read back, or every module file
/// analysed as the options say, with the configuration's common modules registered (those among
/// the files, those under --common-modules-from and the --common-module names). A module that
/// cannot be read or parsed is told of on `err` as "FILE:LINE:COLUMN: error: MESSAGE" and
/// summarised as not parsed (so is one a container could not give), and `whole` is then false.
/// False only when an operand cannot be read. With `showProgress`, a progress line on `err` counts
/// the modules analysed. With --patch the summaries keep the module texts.
bool loadConfiguration(const std::vector<std::string>& operands,
                       const ConfigurationOptions& options, bool showProgress,
                       std::vector<configuration::ModuleSummary>& modules, bool& whole,
                       std::ostream& err);

}  // namespace brenn::cli
