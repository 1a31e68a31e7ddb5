// The options of `brenn check`: where the modules come from, as for xref, and which problems
// it reports, in what form, against what it knew before.
#pragma once

#include <string>
#include <vector>

#include "cli/brenn/configuration_options.h"
#include "configuration/answers/check_rules.h"
#include "platform/option_table.h"

namespace brenn::cli {

enum class CheckFormat { Text, Json, Sarif };

struct CheckOptions {
  /// The operands and the options they are read with.
  ConfigurationOptions sources;
  CheckFormat format = CheckFormat::Text;
  configuration::RuleSet rules;
  /// The first wrong --rules value, reported once all options are read.
  std::string rulesError;
  std::string baseline;
  std::string writeBaseline;
  /// The old version: only problems that are new compared with it are reported.
  std::string since;
  /// The list of changed files ("-": standard input); the report keeps to them.
  std::string changedOnly;
  configuration::Level failOn = configuration::Level::Error;
  unsigned maxResults = 25000;
  bool help = false;
};

/// Parses the arguments after "check"; false with a one-line reason.
bool parseCheckOptions(const std::vector<std::string>& args, CheckOptions& options,
                       std::string& error);

std::string checkUsageText();

/// The options as --help lists them, for the README's table.
std::vector<platform::OptionSpelling> checkOptionSpellings();

}  // namespace brenn::cli
