// The command-line conventions the kit's programs share: a table of options read in the GNU
// forms (--name=value, --name value, -j4, -j 4, grouped short flags, "--", "-" as an operand), the
// option list of --help and of the README drawn from the same table, and one shape of usage error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// How an option is written and described; the part of a row the scanner and --help read.
struct OptionSpelling {
  /// Without the leading "--".
  const char* longName;
  /// 0 when the option has no short form.
  char shortName;
  /// The placeholder of the value in --help ("N", "PATH"); null for a flag.
  const char* valueName;
  /// The --help text; "\n" starts a continuation line.
  const char* help;
  /// What a valid value is ("a number from 0 to 7"), for the usage error; null when any is.
  const char* valueRule;
};

/// One option met on the command line: the row it names, as it was spelled, and its value.
struct OptionUse {
  size_t row;
  std::string spelling;
  std::string value;
};

/// Splits `args` into the options, in order, and the operands; false with a one-line reason.
/// Long options must be spelled out in full: an abbreviation is refused with the option it
/// would stand for as a suggestion, so that adding an option never changes an old command.
bool scanOptions(const std::vector<OptionSpelling>& table, const std::vector<std::string>& args,
                 std::vector<OptionUse>& uses, std::vector<std::string>& operands,
                 std::string& error);

/// The option lines of --help, one row after another, the texts in one column.
std::string optionHelp(const std::vector<OptionSpelling>& table);

/// The README's table of the options in Markdown: a row per option, in table order, with the
/// forms it is written in and its --help text on one line.
std::string optionMarkdown(const std::vector<OptionSpelling>& table);

/// The usage error every program prints: "PROGRAM: REASON" and where to read the usage.
std::string usageError(std::string_view program, std::string_view reason);

/// One row of a program's option table: the spelling, and how its value reaches the settings.
template <class Settings>
struct Option {
  OptionSpelling spelling;
  /// Stores the value (empty for a flag); false when it breaks the row's value rule.
  bool (*apply)(Settings& settings, const std::string& value);
};

/// The spellings of a table of rows.
template <class Settings, size_t N>
std::vector<OptionSpelling> spellingsOf(const Option<Settings> (&table)[N]) {
  std::vector<OptionSpelling> spellings;
  for (const Option<Settings>& option : table)
    spellings.push_back(option.spelling);
  return spellings;
}

/// Reads `args` by `table` into `settings` and `operands`; false with a one-line reason.
template <class Settings, size_t N>
bool parseOptions(const Option<Settings> (&table)[N], const std::vector<std::string>& args,
                  Settings& settings, std::vector<std::string>& operands, std::string& error) {
  std::vector<OptionUse> uses;
  if (!scanOptions(spellingsOf(table), args, uses, operands, error))
    return false;
  for (const OptionUse& use : uses) {
    const OptionSpelling& spelling = table[use.row].spelling;
    if (!table[use.row].apply(settings, use.value)) {
      error = use.spelling + " takes " + spelling.valueRule + ", not '" + use.value + "'";
      return false;
    }
  }
  return true;
}

}  // namespace platform
