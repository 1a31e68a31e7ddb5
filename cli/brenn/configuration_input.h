// The modules of one version of a configuration, gathered from the operands of xref or diff:
// module files and folders analysed here, or saved JSON Lines read back.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "cli/brenn/configuration_options.h"
#include "configuration/analysis/module_summary.h"

namespace brenn::cli {

/// The module files named by `operands` and by the lists `filesFrom` (one a line, "-" the
/// standard input), folders walked for their modules and for files ending in `extensions`;
/// false after telling `err` of an operand that cannot be read. `sizes`, where given, gets the
/// size of each file, -1 where it is not known. The operands are looked at on up to `jobs`
/// threads (0: one per processor).
bool moduleFilesOf(const std::vector<std::string>& operands,
                   const std::vector<std::string>& filesFrom,
                   const std::vector<std::string>& extensions, unsigned jobs,
                   std::vector<std::string>& files, std::ostream& err,
                   std::vector<int64_t>* sizes = nullptr);

/// Appends to `names` the common modules among `files` and those of each of `commonModulesFrom`:
/// the common modules found under a folder, or the names listed one a line in a file.
bool commonModuleNamesOf(const std::vector<std::string>& files,
                         const std::vector<std::string>& commonModulesFrom,
                         const std::vector<std::string>& extensions,
                         std::vector<std::string>& names, std::ostream& err);

/// The summaries of the modules named by `operands`: JSON Lines read back, or every module file
/// analysed with the configuration's common modules registered (those among the files, those
/// under --common-modules-from and the --common-module names). A file the analyzer fails on is
/// told of on `err` and summarised as not parsed; false only when an operand cannot be read.
/// With `showProgress`, a progress line on `err` counts the modules analysed.
bool loadConfiguration(const std::vector<std::string>& operands,
                       const ConfigurationOptions& options, bool showProgress,
                       std::vector<configuration::ModuleSummary>& modules, std::ostream& err);

}  // namespace brenn::cli
