// The option table, the operands and the outcome texts of the tarvik command.
#include "cli/tarvik/tarvik_command.h"

#include "platform/option_table.h"
#include "reader/cf_reader.h"
#include "reader/user_texts.h"
#include "tarvik_version.h"

namespace tarvik::cli {
namespace {

constexpr char kProgram[] = "tarvik";

struct Settings {
  bool help = false;
  bool version = false;
  bool modules = false;
};

bool setFlag(bool& flag) {
  flag = true;
  return true;
}

const platform::Option<Settings> kOptions[] = {
    {{"help", 'h', nullptr, "print this text", nullptr},
     [](Settings& s, const std::string&) { return setFlag(s.help); }},
    {{"version", 'V', nullptr, "print the version", nullptr},
     [](Settings& s, const std::string&) { return setFlag(s.version); }},
    {{"modules", 0, nullptr,
      "also write \"ОбщийМодуль.<name>.Модуль.txt\" with the\nsource of each common module",
      nullptr},
     [](Settings& s, const std::string&) { return setFlag(s.modules); }},
};

std::string usageText() {
  return "Usage: tarvik [OPTION...] FILE.cf OUTDIR\n"
         "Reads the configuration container FILE.cf and writes into the existing folder OUTDIR "
         "one\n"
         "file \"Интерфейс.<name>.Модуль.txt\" per interface that calls procedures of common "
         "modules,\n"
         "one call per line. Prints the counts on success.\n"
         "\n"
         "Options:\n" +
         platform::optionHelp(platform::spellingsOf(kOptions)) +
         "\n"
         "Exit status: 0 success, 1 the container could not be read or the files not written,\n"
         "2 wrong arguments.\n";
}

std::string line(platform::TextView text) { return platform::utf16ToUtf8(text) + "\n"; }

// The caption, then the path the failure is about and the reader's message.
int fail(std::string& err, platform::TextView caption, const std::string& path,
         platform::TextView message) {
  err += line(caption) + path + ": " + line(message);
  return kExitFailure;
}

int usage(std::string& err, const std::string& reason) {
  err += platform::usageError(kProgram, reason);
  return kExitUsage;
}

// The operands are FILE.cf and OUTDIR; an empty one gets the dialog's text. A common module whose
// source cannot be read is a warning: the other files are still written.
int convert(const Settings& settings, const std::vector<std::string>& operands, std::string& out,
            std::string& err) {
  if (operands.empty())
    return usage(err, "no container file given");
  if (operands.size() == 1)
    return usage(err, "no output folder given");
  if (operands.size() > 2)
    return usage(err, "unexpected operand '" + operands[2] + "'");
  const std::string& cfPath = operands[0];
  const std::string& outputDir = operands[1];
  if (cfPath.empty())
    return usage(err, platform::utf16ToUtf8(kNoCfFileText));
  if (outputDir.empty())
    return usage(err, platform::utf16ToUtf8(kNoOutputDirText));
  CfReader reader;
  if (!reader.read(platform::utf8ToUtf16(cfPath)))
    return fail(err, kReadFailedCaption, cfPath, reader.errorText());
  if (!reader.writeInterfaceFiles(platform::utf8ToUtf16(outputDir)))
    return fail(err, kWriteFailedCaption, outputDir, reader.errorText());
  std::vector<platform::Text> warnings;
  const bool modulesWritten =
      !settings.modules || reader.writeModuleFiles(platform::utf8ToUtf16(outputDir), warnings);
  for (const platform::Text& warning : warnings)
    err += cfPath + ": warning: " + line(warning);
  if (!modulesWritten)
    return fail(err, kWriteFailedCaption, outputDir, reader.errorText());
  out += line(summaryText(reader));
  return kExitSuccess;
}

}  // namespace

int runTarvik(const std::vector<std::string>& args, std::string& out, std::string& err) {
  Settings settings;
  std::vector<std::string> operands;
  std::string error;
  if (!platform::parseOptions(kOptions, args, settings, operands, error))
    return usage(err, error);
  if (settings.help) {
    out += usageText();
    return kExitSuccess;
  }
  if (settings.version) {
    out += "tarvik " TARVIK_VERSION "\n";
    return kExitSuccess;
  }
  return convert(settings, operands, out, err);
}

}  // namespace tarvik::cli
