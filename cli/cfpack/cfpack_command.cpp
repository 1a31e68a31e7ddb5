// Options, inputs and the damage switches of cfpack.
#include "cli/cfpack/cfpack_command.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/error_text.h"
#include "platform/file_contents.h"
#include "platform/file_system_path.h"
#include "platform/option_table.h"
#include "reader/writer/cf_writer.h"
#include "reader/writer/configuration.h"
#include "reader/writer/description.h"

namespace cfpack {
namespace {

namespace fs = std::filesystem;

// Builds a container in memory from a description or a folder of entries, damages it where asked,
// and writes it out in one go. runCfpack parses the arguments into one Options, answers help and
// version, checks the operands and hands over to `build`. There the entries are added to a
// CfWriter, cut, checked for layout, turned into bytes and truncated, in that order. The helpers
// add their message to `err` and return false, which ends the build. The output file is opened
// last, so input refused earlier leaves an existing file as it was.
constexpr char kProgram[] = "cfpack";

// Filled by the handlers in kOptions, except for `input` and `output`, which runCfpack copies from
// the operands once it has checked their number.
struct Options {
  std::string input;
  std::string output;
  bool entriesFolder = false;
  uint32_t pageSize = 0;
  uint32_t tablePageSize = 0;
  // Kept apart from `entryCount` because 0 is a count one can ask for.
  bool overrideCount = false;
  uint32_t entryCount = 0;
  std::vector<std::string> cutEntries;
  // A flag of its own for the same reason: truncating at 0 is a valid request and gives an empty
  // file.
  bool truncate = false;
  uint64_t truncateAt = 0;
  bool help = false;
  bool version = false;
  std::vector<std::string> operands;
};

// Takes plain digits only, so signs, spaces and hexadecimal are refused. The limit of ten
// characters keeps std::stoull from throwing on overflow: 4294967296 still has ten digits, is
// converted, and fails the last comparison. Eleven characters are refused even when they are
// leading zeros.
bool parseNumber(const std::string& text, uint64_t& value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10)
    return false;
  value = std::stoull(text);
  return value <= UINT32_MAX;
}

// Leaves `value` as it was when the text is refused; the narrowing cannot lose bits because the
// other overload has checked the range.
bool parseNumber(const std::string& text, uint32_t& value) {
  uint64_t number = 0;
  if (!parseNumber(text, number))
    return false;
  value = static_cast<uint32_t>(number);
  return true;
}

// Becomes part of the usage error, as in "--page-size takes a number from 0 to 4294967295, not
// 'x'", so it must say what parseNumber accepts.
constexpr char kNumberRule[] = "a number from 0 to 4294967295";

// Each handler returns whether it accepts the value. The plain switches return the result of their
// assignment, which is true.
const platform::Option<Options> kOptions[] = {
    {{"entries", 0, nullptr,
      "take the first operand as a folder whose every file is one\nentry named after the file",
      nullptr},
     [](Options& o, const std::string&) { return o.entriesFolder = true; }},
    {{"page-size", 0, "N", "cut every entry block into pages of N data bytes", kNumberRule},
     [](Options& o, const std::string& v) { return parseNumber(v, o.pageSize); }},
    {{"table-page-size", 0, "N", "cut the table of entries into pages of N data bytes",
      kNumberRule},
     [](Options& o, const std::string& v) { return parseNumber(v, o.tablePageSize); }},
    {{"entry-count", 0, "N", "write N as the entry count of the file header (damage)", kNumberRule},
     [](Options& o, const std::string& v) {
       // Set before the number is known to be good; a refused number ends the run with a usage
       // error, so the flag is then not used.
       o.overrideCount = true;
       return parseNumber(v, o.entryCount);
     }},
    {{"cut-entry", 0, "NAME",
      "keep the first half of NAME's deflate data only (damage;\nrepeatable)", nullptr},
     [](Options& o, const std::string& v) {
       // Any name is accepted here; whether such an entry exists is known only in cutEntries,
       // after the entries have been added.
       o.cutEntries.push_back(v);
       return true;
     }},
    {{"truncate", 0, "N", "keep the first N bytes of the file only (damage)", kNumberRule},
     [](Options& o, const std::string& v) {
       o.truncate = true;
       return parseNumber(v, o.truncateAt);
     }},
    {{"help", 'h', nullptr, "print this text", nullptr},
     [](Options& o, const std::string&) { return o.help = true; }},
    {{"version", 'V', nullptr, "print the version", nullptr},
     [](Options& o, const std::string&) { return o.version = true; }},
};

// The list of options is made from kOptions, so a new option appears in the help without a change
// here.
std::string usageText() {
  return "Usage: cfpack [OPTION...] DESCRIPTION OUTPUT.cf\n"
         "       cfpack [OPTION...] --entries FOLDER OUTPUT.cf\n"
         "Builds a .cf container from a configuration description (modules, interfaces, calls) or\n"
         "from a folder whose every file is one entry named after the file.\n"
         "\n"
         "Options:\n" +
         platform::optionHelp(platform::spellingsOf(kOptions)) +
         "\n"
         "Exit status: 0 when the container was written, 1 when it was not, 2 on a usage error.\n";
}

// A description or an entry is read whole, whatever its length; why it could not be is not told.
bool readFile(platform::TextView path, std::string& bytes) {
  platform::ErrorText unused;
  return platform::readFileContents(path, bytes, unused, platform::kAnyLength);
}

bool addDescribed(const Options& options, CfWriter& writer, std::string& err) {
  std::string text;
  if (!readFile(platform::pathFromBytes(options.input), text)) {
    err += "cfpack: cannot read " + options.input + "\n";
    return false;
  }
  Configuration configuration;
  std::string problem;
  // The description is parsed in full before anything goes into the writer, so a faulty one adds
  // no entries.
  if (!parseDescription(text, configuration, problem)) {
    err += "cfpack: " + options.input + ": " + problem + "\n";
    return false;
  }
  addConfiguration(writer, configuration);
  return true;
}

// Files in name order, so the same folder always gives the same container.
bool addFolder(const Options& options, CfWriter& writer, std::string& err) {
  std::error_code failure;
  // Only regular files are collected; subfolders are passed over without a message.
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(
           platform::fileSystemPath(platform::pathFromBytes(options.input)), failure))
    if (entry.is_regular_file())
      files.push_back(entry.path());
  // A folder that cannot be opened gives an empty range and sets `failure`, so the loop runs zero
  // times and the check comes after it.
  if (failure) {
    err += "cfpack: cannot list " + options.input + ": " + failure.message() + "\n";
    return false;
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::string text;
    if (!readFile(platform::pathText(file), text)) {
      err += "cfpack: cannot read " + platform::pathToBytes(platform::pathText(file)) + "\n";
      return false;
    }
    // The whole file name, extension included, is the entry's name.
    const std::string name = platform::pathToBytes(platform::pathText(file.filename()));
    writer.addEntry(platform::utf8ToUtf16(name), text);
  }
  return true;
}

bool cutEntries(const Options& options, CfWriter& writer, std::string& err) {
  for (const std::string& name : options.cutEntries) {
    // Entries are found by their header block, so the name is turned into one and the bytes are
    // compared.
    const std::string header = headerBlockFor(platform::utf8ToUtf16(name));
    auto& entries = writer.entries();
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const CfEntry& entry) {
      return entry.headerBlock == header;
    });
    if (found == entries.end()) {
      err += "cfpack: no entry " + name + " to cut\n";
      return false;
    }
    // Halves the stored data, rounding down: 101 bytes become 50. A name given twice is cut twice,
    // so 100 bytes end as 25.
    found->dataBlock.resize(found->dataBlock.size() / 2);
  }
  return true;
}

int build(const Options& options, std::string& out, std::string& err) {
  CfWriter writer;
  writer.defaultLayout.pageSize = options.pageSize;
  writer.tableLayout.pageSize = options.tablePageSize;
  writer.overrideEntryCount = options.overrideCount;
  writer.entryCount = options.entryCount;
  const bool added =
      options.entriesFolder ? addFolder(options, writer, err) : addDescribed(options, writer, err);
  // Cutting needs the entries in place, and is not tried when adding them failed.
  if (!added || !cutEntries(options, writer, err))
    return kNotBuilt;
  std::string problem;
  // Must come before `build`: a layout too large to address is refused without assembling its
  // bytes.
  if (!writer.checkLayout(problem)) {
    err += "cfpack: " + options.output + ": " + problem + "\n";
    return kNotBuilt;
  }
  std::string bytes = writer.build().bytes;
  // Only ever shortens. Without the comparison, resize would pad a shorter file with zero bytes up
  // to N.
  if (options.truncate && options.truncateAt < bytes.size())
    bytes.resize(options.truncateAt);
  std::ofstream file(platform::fileSystemPath(platform::pathFromBytes(options.output)),
                     std::ios::binary);
  file << bytes;
  // This one check covers opening, writing and flushing, since a stream that failed to open stays
  // failed through all three.
  if (!file.flush()) {
    err += "cfpack: cannot write " + options.output + "\n";
    return kNotBuilt;
  }
  // The size is the one after truncation, while the entry count is the writer's own and ignores
  // --entry-count.
  out += "cfpack: " + options.output + ": " + std::to_string(writer.entries().size()) +
         " entries, " + std::to_string(bytes.size()) + " bytes\n";
  return kBuilt;
}

}  // namespace

int runCfpack(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
  Options options;
  std::string error;
  if (!platform::parseOptions(kOptions, arguments, options, options.operands, error)) {
    err += platform::usageError(kProgram, error);
    return kUsageError;
  }
  // Comes before the operands are counted, so "cfpack --help" succeeds without any.
  if (options.help) {
    out += usageText();
    return kBuilt;
  }
  if (options.version) {
    out += "cfpack 1.0.0\n";
    return kBuilt;
  }
  if (options.operands.size() < 2) {
    err += platform::usageError(
        kProgram, options.operands.empty() ? "no input given" : "no output file given");
    return kUsageError;
  }
  if (options.operands.size() > 2) {
    err += platform::usageError(kProgram, "unexpected operand '" + options.operands[2] + "'");
    return kUsageError;
  }
  options.input = options.operands[0];
  options.output = options.operands[1];
  return build(options, out, err);
}

std::vector<platform::OptionSpelling> optionSpellings() { return platform::spellingsOf(kOptions); }

}  // namespace cfpack
