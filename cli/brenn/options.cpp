// Option parsing: "--name value" pairs, flags, and the files that follow or mix with them.
#include "cli/brenn/options.h"

#include <string_view>

namespace brenn::cli {
namespace {

bool parseContexts(std::string_view text, int32_t& contexts) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '7')
    return false;
  contexts = text[0] - '0';
  return true;
}

// A count of parallel jobs: 1 to 4096, digits only.
bool parseJobs(std::string_view text, unsigned& jobs) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != text.npos)
    return false;
  jobs = static_cast<unsigned>(std::stoul(std::string(text)));
  return jobs >= 1 && jobs <= 4096;
}

// Options that take a value: the value goes into the returned list or string.
std::vector<std::string>* listOf(std::string_view name, Options& options) {
  if (name == "--common-module")
    return &options.commonModules;
  if (name == "--search-function")
    return &options.searchFunctions;
  if (name == "--globals-from")
    return &options.globalsFrom;
  return nullptr;
}

bool takesValue(std::string_view name) {
  return name == "--contexts" || name == "--debug-log" || name == "-j" || name == "--jobs" ||
         name == "--common-module" || name == "--search-function" || name == "--globals-from";
}

bool applyFlag(std::string_view name, Options& options) {
  if (name == "--no-calls")
    options.findStringsAndCalls = false;
  else if (name == "--82")
    options.is82 = true;
  else if (name == "--json")
    options.json = true;
  else if (name == "--help")
    options.help = true;
  else if (name == "--version")
    options.version = true;
  else
    return false;
  return true;
}

bool applyValue(std::string_view name, const std::string& value, Options& options,
                std::string& error) {
  if (std::vector<std::string>* list = listOf(name, options)) {
    list->push_back(value);
  } else if (name == "--debug-log") {
    options.debugLog = value;
  } else if (name == "-j" || name == "--jobs") {
    if (!parseJobs(value, options.jobs)) {
      error = std::string(name) + " takes a number of files from 1 to 4096, not '" + value + "'";
      return false;
    }
  } else if (!parseContexts(value, options.contexts)) {
    error = "--contexts takes a number from 0 to 7, not '" + value + "'";
    return false;
  }
  return true;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  bool onlyFiles = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (onlyFiles || arg.size() < 2 || arg.compare(0, 1, "-") != 0) {
      options.files.push_back(arg);
    } else if (arg == "--") {
      onlyFiles = true;
    } else if (takesValue(arg)) {
      if (i + 1 == args.size()) {
        error = arg + " needs a value";
        return false;
      }
      if (!applyValue(arg, args[++i], options, error))
        return false;
    } else if (!applyFlag(arg, options)) {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  if (options.files.empty() && !options.help && !options.version) {
    error = "no module file given";
    return false;
  }
  return true;
}

std::string usageText() {
  return "Usage: brenn [options] FILE...\n"
         "Analyses each module file in order, each with a fresh analyzer.\n"
         "\n"
         "Options:\n"
         "  --contexts N            execution contexts to compile for, 0 to 7 (default 7):\n"
         "                          1 client, 2 server, 4 external connection\n"
         "  --no-calls              find neither string references nor calls\n"
         "  --82                    read the module in 8.2 mode (compilation directives)\n"
         "  --common-module NAME    register a common module (repeatable)\n"
         "  --search-function NAME  search the calls of a function too (repeatable)\n"
         "  --globals-from FILE     parse FILE first and take its exported procedures and\n"
         "                          functions as global ones (repeatable)\n"
         "  --debug-log PATH        write the analyzer's debug log to PATH\n"
         "  --json                  print one JSON object per file, on one line\n"
         "  -j, --jobs N            analyse N files at once (default: one per processor);\n"
         "                          the output is the same as with -j 1\n"
         "  --help                  print this text\n"
         "  --version               print the version\n"
         "\n"
         "Exit status: 0 when every file was parsed, 1 when one was not, 2 on a usage error.\n";
}

}  // namespace brenn::cli
