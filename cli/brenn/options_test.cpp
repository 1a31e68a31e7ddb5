// Tests of the brenn option parsing: accepted forms and whole usage-error messages.
#include "cli/brenn/options.h"

#include <gtest/gtest.h>

namespace brenn::cli {
namespace {

// Checks option parsing with two tables of argument lists. For accepted lists, describe flattens
// the parsed options into one string, which is compared with the expected text; for rejected ones,
// the whole error message is compared. The string starts with the contexts and names the other
// fields it covers only when they differ from their defaults. A case for a field it does not
// print, such as the encoding, needs a new part in describe.
std::string describe(const Options& o) {
  std::string text =
      "contexts=" + std::to_string(o.contexts) + (o.findStringsAndCalls ? "" : " no-calls") +
      (o.is82 ? " 82" : "") + (o.json ? " json" : "") + (o.help ? " help" : "") +
      (o.version ? " version" : "") + (o.jobs ? " jobs=" + std::to_string(o.jobs) : "");
  for (const std::string& name : o.commonModules)
    text += " module=" + name;
  for (const std::string& name : o.searchFunctions)
    text += " search=" + name;
  for (const std::string& name : o.globalsFrom)
    text += " globals=" + name;
  // An empty path prints nothing, so "--debug-log=" is expected to look as if the option had not
  // been given.
  if (!o.debugLog.empty())
    text += " log=" + o.debugLog;
  for (const std::string& file : o.files)
    text += " file=" + file;
  return text;
}

// The expected words follow the order in describe, not that of the arguments: "-Vhj2" gives "help
// version jobs=2". Only values of the same field keep their order from the command line.
TEST(BrennOptions, Accepted) {
  struct Case {
    std::vector<std::string> args;
    std::string options;
  };
  const Case cases[] = {
      {{"a.txt"}, "contexts=7 file=a.txt"},
      {{"--contexts", "0", "--no-calls", "--82", "--json", "a", "b"},
       "contexts=0 no-calls 82 json file=a file=b"},
      {{"--contexts=3", "a"}, "contexts=3 file=a"},
      {{"--common-module", "Общий", "x", "--common-module=Второй", "--search-function", "Ф"},
       "contexts=7 module=Общий module=Второй search=Ф file=x"},
      {{"--globals-from", "g1", "--globals-from=g2", "--debug-log", "d.log", "m"},
       "contexts=7 globals=g1 globals=g2 log=d.log file=m"},
      // After "--" everything is a file; "-" is the standard input.
      {{"--", "--json", "-"}, "contexts=7 file=--json file=-"},
      {{"-", "--json"}, "contexts=7 json file=-"},
      {{"--help"}, "contexts=7 help"},
      {{"-h"}, "contexts=7 help"},
      {{"--version"}, "contexts=7 version"},
      {{"-V"}, "contexts=7 version"},
      {{"-j", "4", "a", "--jobs", "1", "b"}, "contexts=7 jobs=1 file=a file=b"},
      {{"-j4", "a"}, "contexts=7 jobs=4 file=a"},
      {{"--jobs=4096", "a"}, "contexts=7 jobs=4096 file=a"},
      // Grouped short flags, the last one taking the rest of the group or the next argument.
      {{"-Vhj2", "a"}, "contexts=7 help version jobs=2 file=a"},
      {{"-hj", "3", "a"}, "contexts=7 help jobs=3 file=a"},
      // A value may begin with "-" or be empty.
      {{"--common-module", "-x", "--debug-log=", "a"}, "contexts=7 module=-x file=a"},
  };
  for (const Case& c : cases) {
    // Fresh for each case: parsing appends to lists and sets flags without clearing them, so
    // values would carry over to the next case.
    Options options;
    std::string error;
    // EXPECT rather than ASSERT lets the remaining cases run after a failure; the expected text
    // tells which case it was.
    EXPECT_TRUE(parseOptions(c.args, options, error)) << c.options << ": " << error;
    EXPECT_EQ(describe(options), c.options);
  }
}

// Messages name the option as it was typed, so -j and --jobs differ. In "-j a" the "a" is taken as
// the value, not as a file.
TEST(BrennOptions, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Numbers out of range (8, 4097) and badly formed ones (07, +2, empty) share one message,
  // because the handler reports only that it refused the value.
  const Case cases[] = {
      {{}, "no module file given"},
      {{"--json"}, "no module file given"},
      {{"--contexts", "8", "a"}, "--contexts takes a number from 0 to 7, not '8'"},
      {{"--contexts=-1", "a"}, "--contexts takes a number from 0 to 7, not '-1'"},
      {{"--contexts", "07", "a"}, "--contexts takes a number from 0 to 7, not '07'"},
      {{"--contexts=", "a"}, "--contexts takes a number from 0 to 7, not ''"},
      {{"a", "--common-module"}, "option '--common-module' needs a value"},
      {{"--verbose", "a"}, "unknown option '--verbose'"},
      {{"--jsno", "a"}, "unknown option '--jsno'; did you mean '--json'?"},
      {{"--cont=3", "a"}, "unknown option '--cont'; did you mean '--contexts'?"},
      {{"--json=yes", "a"}, "option '--json' takes no value"},
      {{"-x", "a"}, "unknown option '-x'"},
      {{"-hx", "a"}, "unknown option '-x'"},
      {{"-j", "a"}, "-j takes a number of files from 1 to 4096, not 'a'"},
      {{"--jobs", "0", "a"}, "--jobs takes a number of files from 1 to 4096, not '0'"},
      {{"-j4097", "a"}, "-j takes a number of files from 1 to 4096, not '4097'"},
      {{"-j", "+2", "a"}, "-j takes a number of files from 1 to 4096, not '+2'"},
      {{"a", "-j"}, "option '-j' needs a value"},
  };
  for (const Case& c : cases) {
    Options options;
    std::string error;
    EXPECT_FALSE(parseOptions(c.args, options, error)) << c.error;
    // The whole text is compared, so rewording a value's description in the option table means
    // changing these cases too.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace brenn::cli
