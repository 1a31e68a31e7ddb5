// The option table, the operands and the outcome texts of the tarvik command.
#include "cli/tarvik/tarvik_command.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "platform/option_table.h"
#include "reader/cf_reader.h"
#include "reader/output_files.h"
#include "reader/output_writer.h"
#include "reader/user_texts.h"
#include "tarvik_version.h"

namespace tarvik::cli {
namespace {

// Parses the arguments into settings and operands, answers help and version at once, and otherwise
// runs one conversion from a container to a folder. The conversion reads the container, then
// writes the interface files and, on request, the module sources through an output that notes the
// names of completed files. Nothing is printed here: results are appended to `out` and diagnostics
// to `err`, both owned by the caller. The reader carries the counts and the error text between the
// steps, so the summary or the JSON object is built only after they have run.
constexpr char kProgram[] = "tarvik";

// Filled by the handlers in kOptions while the arguments are parsed; an option that is not given
// leaves its flag false.
struct Settings {
  bool help = false;
  bool version = false;
  bool modules = false;
  bool json = false;
};

// Returns true so that a handler in kOptions can set its flag and report success in one
// expression.
bool setFlag(bool& flag) {
  flag = true;
  return true;
}

// No handler looks at the value string, and repeating an option changes nothing. A 0 stands where
// an option has no one-letter spelling.
const platform::Option<Settings> kOptions[] = {
    {{"help", 'h', nullptr, "print this text", nullptr},
     [](Settings& s, const std::string&) { return setFlag(s.help); }},
    {{"version", 'V', nullptr, "print the version", nullptr},
     [](Settings& s, const std::string&) { return setFlag(s.version); }},
    {{"modules", 0, nullptr,
      "also write \"ОбщийМодуль.<name>.Модуль.txt\" with the\nsource of each common module",
      nullptr},
     [](Settings& s, const std::string&) { return setFlag(s.modules); }},
    {{"json", 0, nullptr,
      "print the outcome as one JSON object on stdout: the counts\nand the files written, or "
      "the error",
      nullptr},
     [](Settings& s, const std::string&) { return setFlag(s.json); }},
};

// The option lines are generated from kOptions, so a new entry shows up by itself. The exit
// statuses are typed by hand and must be kept in step with ExitCode.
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

int usage(std::string& err, const std::string& reason) {
  err += platform::usageError(kProgram, reason);
  return kUsageError;
}

// Passes the files on to a folder and keeps the names of those completed, each once, in order.
class RecordedOutput : public OutputFiles {
 public:
  explicit RecordedOutput(platform::TextView folder) : folder_(folder) {}

  bool begin(platform::TextView fileName, platform::ErrorText& error) override {
    // Kept as a copy because end() is not told the name again. It is set even if the folder then
    // refuses the file, which does no harm to the list, as only end() adds to it.
    current_ = fileName;
    return folder_.begin(fileName, error);
  }
  void write(std::string_view bytes) override { folder_.write(bytes); }
  bool end(platform::ErrorText& error) override {
    if (!folder_.end(error))
      return false;
    // A name completed a second time keeps its first position and is not listed twice.
    if (std::find(names_.begin(), names_.end(), current_) == names_.end())
      names_.push_back(current_);
    return true;
  }
  const std::vector<platform::Text>& names() const { return names_; }

 private:
  FolderOutput folder_;
  platform::Text current_;
  std::vector<platform::Text> names_;
};

// The step that failed: its caption, the path it is about and its message; no caption when none
// did.
struct Failure {
  platform::TextView caption;
  std::string path;
  platform::Text message;
};

// One object: the operands, then the counts and the files written, or the failure's texts.
std::string jsonOutcome(const std::vector<std::string>& operands, const CfReader& reader,
                        const OutputWriter& writer, const RecordedOutput& output,
                        const Failure& failure, const std::vector<UnreadModule>& unread) {
  nlohmann::ordered_json json;
  json["container"] = operands[0];
  json["folder"] = operands[1];
  json["ok"] = failure.caption.empty();
  json["error"] = platform::utf16ToUtf8(failure.caption);
  json["message"] = platform::utf16ToUtf8(failure.message);
  json["commonModules"] = reader.moduleCount();
  json["interfaces"] = reader.interfaceCount();
  json["calls"] = reader.callCount();
  json["filesCreated"] = writer.filesCreated();
  json["moduleFilesCreated"] = writer.moduleFilesCreated();
  json["files"] = nlohmann::ordered_json::array();
  for (const platform::Text& name : output.names())
    json["files"].push_back(platform::utf16ToUtf8(name));
  json["warnings"] = nlohmann::ordered_json::array();
  for (const UnreadModule& module : unread)
    json["warnings"].push_back(platform::utf16ToUtf8(module.warning));
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// The operands are FILE.cf and OUTDIR; an empty one gets the dialog's text. A common module whose
// source cannot be read is a warning: the other files are still written. With the modules the
// container's entries are counted as its modules' nested containers are, by the table.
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
  CfReader reader(settings.modules ? EntryCount::kFromTable : EntryCount::kFromHeader);
  OutputWriter writer(reader);
  RecordedOutput output(platform::pathFromBytes(outputDir));
  std::vector<UnreadModule> unread;
  Failure failure;
  if (!reader.read(platform::pathFromBytes(cfPath)))
    failure = {kReadFailedCaption, cfPath, reader.errorText()};
  else if (!writer.writeInterfaceFiles(output) ||
           (settings.modules && !writer.writeModuleFiles(output, unread)))
    failure = {kWriteFailedCaption, outputDir, writer.errorText()};
  for (const UnreadModule& module : unread)
    err += cfPath + ": warning: " + line(module.warning);
  if (settings.json)
    out += jsonOutcome(operands, reader, writer, output, failure, unread);
  if (!failure.caption.empty()) {
    // The caption, then the path the failure is about and the failed step's message.
    err += line(failure.caption) + failure.path + ": " + line(failure.message);
    return kNotConverted;
  }
  if (!settings.json)
    out += line(summaryText(reader, writer));
  return kConverted;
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
    return kConverted;
  }
  if (settings.version) {
    out += "tarvik " TARVIK_VERSION "\n";
    return kConverted;
  }
  return convert(settings, operands, out, err);
}

std::vector<platform::OptionSpelling> optionSpellings() { return platform::spellingsOf(kOptions); }

}  // namespace tarvik::cli
