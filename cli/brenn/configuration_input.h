// The modules of one version of a configuration, gathered from the operands of xref or diff by
// the configuration's sources and analysis, their messages told on stderr.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "cli/brenn/configuration_options.h"
#include "configuration/analysis/module_summary.h"
#include "configuration/sources/module_sources.h"

namespace brenn::cli {

/// One version of a configuration as its operands name it: the sources found, not analysed yet,
/// and nothing told of them yet.
struct GatheredVersion {
  configuration::ModuleSources sources;
  bool gathered = false;
  /// Why the sources could not be gathered.
  std::string error;
};

/// The sources of `operands`, the folders walked and containers read as the options say.
GatheredVersion gatherVersion(const std::vector<std::string>& operands,
                              const ConfigurationOptions& options);

/// Starts the run's --debug-log, if one is given, before any version is analysed: a log that is
/// one of the versions' inputs is refused, as is a log where saved lines are read back, which no
/// analyzer writes to. False with the message told.
bool startDebugLog(const ConfigurationOptions& options,
                   std::initializer_list<const GatheredVersion*> versions, std::ostream& err);

/// The summaries of the modules of the gathered `version`: JSON Lines read back, or every module
/// file analysed as the options say, with the configuration's common modules registered (those
/// among the files, those under --common-modules-from and the --common-module names). A module that
/// cannot be read or parsed is told of on `err` as "FILE:LINE:COLUMN: error: MESSAGE" and
/// summarised as not parsed (so is one a container could not give), and `whole` is then false;
/// with --diagnostics the analyzer's warnings are told too, as --warnings says. False only when an
/// operand cannot be read. With `showProgress`, a progress line on `err` counts the modules
/// analysed. With --patch the summaries keep the module texts. The sources are let go at the end.
bool analyseVersion(GatheredVersion version, const ConfigurationOptions& options, bool showProgress,
                    std::vector<configuration::ModuleSummary>& modules, bool& whole,
                    std::ostream& err);

/// The same for the one version that `operands` name, gathered and its debug log started here.
bool loadConfiguration(const std::vector<std::string>& operands,
                       const ConfigurationOptions& options, bool showProgress,
                       std::vector<configuration::ModuleSummary>& modules, bool& whole,
                       std::ostream& err);

}  // namespace brenn::cli
