// The option scanner: one pass over the arguments, each one an operand, a long option, or a
// group of short ones.
#include "platform/option_table.h"

#include <algorithm>

namespace platform {
namespace {

// Turns a command line into option uses and operands, and renders the same table as help text or
// Markdown. scanOptions builds a Scanner for one call; its loop hands each argument to the long or
// short reader, and both pass values through takeValue, which may consume the following argument
// by moving the shared cursor. Results are appended to the caller's vectors in command-line order,
// and what was gathered before a failure stays there. A failure sets the error text and ends the
// scan at once.
constexpr size_t kNone = static_cast<size_t>(-1);
constexpr size_t kHelpColumn = 30;

// Edits that turn one name into the other (insertions, deletions, substitutions).
size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j)
    row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is saved before it is overwritten, because the next column needs it as its
      // diagonal, the cost before a substitution or match.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The long option a mistyped or abbreviated name most likely stands for, or none.
size_t closestOption(const std::vector<OptionSpelling>& table, std::string_view name) {
  size_t best = kNone;
  // One above the largest distance accepted, since the test below is strict: a 6-letter name may
  // be 2 edits away, a 12-letter one 4. On a tie the earlier row wins.
  size_t bestDistance = std::max<size_t>(2, name.size() / 3) + 1;
  for (size_t row = 0; row < table.size(); ++row) {
    const std::string_view candidate = table[row].longName;
    // A prefix counts as one edit however much is left out, so "verb" still finds "verbose", which
    // is 3 insertions away.
    const size_t distance =
        candidate.compare(0, name.size(), name) == 0 ? 1 : editDistance(name, candidate);
    if (distance < bestDistance) {
      best = row;
      bestDistance = distance;
    }
  }
  return best;
}

// Holds references to the caller's table, arguments and results, so it must not outlive them.
class Scanner {
 public:
  Scanner(const std::vector<OptionSpelling>& table, const std::vector<std::string>& args,
          std::vector<OptionUse>& uses, std::vector<std::string>& operands, std::string& error)
      : table_(table), args_(args), uses_(uses), operands_(operands), error_(error) {}

  bool scan();

 private:
  bool scanLong(const std::string& arg);
  bool scanShortGroup(const std::string& arg);
  /// The value of option `row` spelled `spelling`: the attached text, else the next argument.
  bool takeValue(size_t row, const std::string& spelling, const std::string* attached);
  bool fail(std::string reason) {
    error_ = std::move(reason);
    return false;
  }

  const std::vector<OptionSpelling>& table_;
  const std::vector<std::string>& args_;
  std::vector<OptionUse>& uses_;
  std::vector<std::string>& operands_;
  std::string& error_;
  // Index of the first argument not yet consumed; scan and takeValue both advance it.
  size_t next_ = 0;
};

bool Scanner::scan() {
  while (next_ < args_.size()) {
    // The cursor moves on before the argument is read, so takeValue finds it already at the
    // candidate for a separate value.
    const std::string& arg = args_[next_++];
    if (arg == "--") {
      // Everything after "--" is an operand, even text starting with a dash; the "--" itself is
      // dropped.
      operands_.insert(operands_.end(), args_.begin() + next_, args_.end());
      return true;
    }
    // A lone "-" is an operand: the standard input.
    const bool isOption = arg.size() > 1 && arg[0] == '-';
    if (!isOption)
      operands_.push_back(arg);
    else if (!(arg[1] == '-' ? scanLong(arg) : scanShortGroup(arg)))
      return false;
  }
  return true;
}

bool Scanner::scanLong(const std::string& arg) {
  const size_t equals = arg.find('=');
  // Only the first "=" splits: "--set=a=b" has it at 5, so the name is the 3 characters "set" and
  // the value "a=b". Without one, substr runs to the end.
  const std::string name = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
  const std::string spelling = "--" + name;
  const auto row = std::find_if(table_.begin(), table_.end(), [&](const OptionSpelling& option) {
    return name == option.longName;
  });
  if (row == table_.end()) {
    const size_t suggestion = closestOption(table_, name);
    return fail("unknown option '" + spelling + "'" +
                (suggestion == kNone
                     ? std::string()
                     : "; did you mean '--" + std::string(table_[suggestion].longName) + "'?"));
  }
  const size_t index = static_cast<size_t>(row - table_.begin());
  if (equals == std::string::npos)
    return takeValue(index, spelling, nullptr);
  if (!row->valueName)
    return fail("option '" + spelling + "' takes no value");
  const std::string attached = arg.substr(equals + 1);
  // An empty attached text still counts as a value: "--name=" yields an empty string and leaves
  // the next argument alone.
  return takeValue(index, spelling, &attached);
}

bool Scanner::scanShortGroup(const std::string& arg) {
  // Flags are recorded one by one until an option with a value ends the group: "-vj4" gives v,
  // then j with "4".
  for (size_t i = 1; i < arg.size(); ++i) {
    const std::string spelling = std::string("-") + arg[i];
    const auto row = std::find_if(table_.begin(), table_.end(), [&](const OptionSpelling& option) {
      return option.shortName == arg[i];
    });
    if (row == table_.end())
      return fail("unknown option '" + spelling + "'");
    const size_t index = static_cast<size_t>(row - table_.begin());
    if (row->valueName) {
      // The rest of the group is the value: "-j4".
      const std::string attached = arg.substr(i + 1);
      // With nothing left in the group, a null pointer makes takeValue look at the next argument,
      // so "-j" and "4" work as a pair.
      return takeValue(index, spelling, attached.empty() ? nullptr : &attached);
    }
    uses_.push_back({index, spelling, std::string()});
  }
  return true;
}

bool Scanner::takeValue(size_t row, const std::string& spelling, const std::string* attached) {
  if (!table_[row].valueName) {
    uses_.push_back({row, spelling, std::string()});
    return true;
  }
  if (attached) {
    uses_.push_back({row, spelling, *attached});
    return true;
  }
  if (next_ == args_.size())
    return fail("option '" + spelling + "' needs a value");
  // The next argument is taken whatever it looks like, so a value may itself start with a dash,
  // and even "--" is consumed here.
  uses_.push_back({row, spelling, args_[next_++]});
  return true;
}

}  // namespace

bool scanOptions(const std::vector<OptionSpelling>& table, const std::vector<std::string>& args,
                 std::vector<OptionUse>& uses, std::vector<std::string>& operands,
                 std::string& error) {
  return Scanner(table, args, uses, operands, error).scan();
}

std::string optionHelp(const std::vector<OptionSpelling>& table) {
  std::string out;
  for (const OptionSpelling& option : table) {
    // The six blanks are as wide as "  -j, ", which keeps the long names aligned.
    std::string names = option.shortName ? std::string("  -") + option.shortName + ", " : "      ";
    names += std::string("--") + option.longName;
    if (option.valueName)
      names += std::string("=") + option.valueName;
    // Names of up to 28 characters are padded to column 30; longer ones keep two blanks before
    // their text, which then starts further right.
    names.resize(std::max(names.size() + 2, kHelpColumn), ' ');
    std::string_view help = option.help;
    for (size_t end = help.find('\n'); end != help.npos; end = help.find('\n')) {
      out += names + std::string(help.substr(0, end)) + "\n";
      // Continuation lines carry blanks in place of the names, so their text starts at the help
      // column even when the names overran it.
      names.assign(kHelpColumn, ' ');
      help.remove_prefix(end + 1);
    }
    out += names + std::string(help) + "\n";
  }
  return out;
}

std::string optionMarkdown(const std::vector<OptionSpelling>& table) {
  std::string out = "| Option | Meaning |\n|---|---|\n";
  for (const OptionSpelling& option : table) {
    std::string forms;
    if (option.shortName) {
      // The short form shows its value after a blank and the long form after "=", as in `-j N`,
      // `--jobs=N`.
      forms = std::string("`-") + option.shortName +
              (option.valueName ? std::string(" ") + option.valueName : "") + "`, ";
    }
    forms += std::string("`--") + option.longName +
             (option.valueName ? std::string("=") + option.valueName : "") + "`";
    // One line per row; a bar would end the cell and a "<" open an HTML tag.
    std::string meaning;
    for (const char* c = option.help; *c; ++c) {
      if (*c == '\n')
        meaning += ' ';
      else if (*c == '|' || *c == '<')
        meaning += std::string("\\") + *c;
      else
        meaning += *c;
    }
    out += "| " + forms + " | " + meaning + " |\n";
  }
  return out;
}

std::string usageError(std::string_view program, std::string_view reason) {
  return std::string(program) + ": " + std::string(reason) + "\nTry '" + std::string(program) +
         " --help'.\n";
}

}  // namespace platform
