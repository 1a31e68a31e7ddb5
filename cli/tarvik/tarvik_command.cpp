// Argument handling and the outcome texts of the tarvik command.
#include "cli/tarvik/tarvik_command.h"

#include "reader/cf_reader.h"
#include "reader/user_texts.h"

namespace tarvik {
namespace {

constexpr char kUsage[] =
    "Usage: tarvik FILE.cf OUTDIR\n"
    "Reads the configuration container FILE.cf and writes into the existing folder OUTDIR one\n"
    "file \"Интерфейс.<name>.Модуль.txt\" per interface that calls procedures of common modules,\n"
    "one call per line. Prints the counts on success.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 success, 1 the container could not be read or the files not written,\n"
    "2 wrong arguments.\n";

std::string line(platform::TextView text) { return platform::utf16ToUtf8(text) + "\n"; }

int fail(std::string& err, platform::TextView caption, platform::TextView message) {
  err += line(caption) + line(message);
  return kExitFailure;
}

int convert(const platform::Text& cfPath, const platform::Text& outputDir, std::string& out,
            std::string& err) {
  if (cfPath.empty()) {
    err += line(kNoCfFileText);
    return kExitUsage;
  }
  if (outputDir.empty()) {
    err += line(kNoOutputDirText);
    return kExitUsage;
  }
  CfReader reader;
  if (!reader.read(cfPath))
    return fail(err, kReadFailedCaption, reader.errorText());
  if (!reader.writeInterfaceFiles(outputDir))
    return fail(err, kWriteFailedCaption, reader.errorText());
  out += line(summaryText(reader));
  return kExitSuccess;
}

bool isOption(const platform::Text& argument) { return argument.size() > 1 && argument[0] == u'-'; }

}  // namespace

int runTarvik(const std::vector<platform::Text>& arguments, std::string& out, std::string& err) {
  if (arguments.size() == 1 && arguments[0] == u"--help") {
    out += kUsage;
    return kExitSuccess;
  }
  if (arguments.size() == 1 && arguments[0] == u"--version") {
    out += "tarvik 1.0.0.5\n";
    return kExitSuccess;
  }
  if (arguments.size() != 2 || isOption(arguments[0]) || isOption(arguments[1])) {
    err += kUsage;
    return kExitUsage;
  }
  return convert(arguments[0], arguments[1], out, err);
}

}  // namespace tarvik
