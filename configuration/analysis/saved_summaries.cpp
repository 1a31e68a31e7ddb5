// Saved summaries: each line parsed by the JSON library, the keys of the report taken by name,
// and a value the report could not have written refused by the key's name.
#include "configuration/analysis/saved_summaries.h"

#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "configuration/sources/module_files.h"
#include "platform/parallel_runner.h"
#include "platform/text.h"

namespace brenn::configuration {
namespace {

using nlohmann::json;

/// The call types of the report, 0 to 5; Module.Procedure of a registered common module is 3.
constexpr int32_t kCallTypes = 6;
// The only type missingCommonCallsWarning accepts as a call into a common module; calls by module
// name carry kCallByModuleNameType and don't count there.
constexpr int32_t kCommonModuleCall = 3;

// A missing key, a null and a value of another type all read as an empty text, so a text member is
// never a reason to refuse a line.
platform::Text textAt(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string()
             ? platform::utf8ToUtf16(found->get_ref<const std::string&>())
             : platform::Text();
}

// A missing digest becomes the Empty form. A text that is no digest is not refused either: it
// becomes OtherText and equals only the same text.
PackedDigest digestAt(const json& object, const char* key) {
  return PackedDigest(textAt(object, key));
}

bool flagAt(const json& object, const char* key) {
  const auto found = object.find(key);
  // The type is tested before get<bool>(), which throws on a value that is no boolean.
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

// The elements of an array member; none when the member is missing or no array.
const json& arrayAt(const json& object, const char* key) {
  // Static because the function returns a reference: the fallback has to outlive the call. It is
  // shared by the threads that read lines and is never changed.
  static const json kNone = json::array();
  const auto found = object.find(key);
  return found != object.end() && found->is_array() ? *found : kNone;
}

// Lines saved before the split digests were written have neither key: the digests stay empty.
PackedSplit splitOf(const json& object) {
  return {digestAt(object, "codeMD5"), digestAt(object, "commentMD5")};
}

// The report writes "" for a parameter without a default value, which no default's source text is.
ParameterForm formOf(const json& parameter) {
  ParameterForm form;
  platform::Text defaultValue = textAt(parameter, "defaultValue");
  if (!defaultValue.empty())
    form.defaultValue = std::move(defaultValue);
  form.byValue = flagAt(parameter, "byValue");
  return form;
}

/// Reads one line's record; the first value out of its range is the line's error.
class RecordReader {
 public:
  // One reader serves one line, since the refusal and the shared texts it gathers belong to that
  // line. The report is held by reference and must outlive the reader.
  explicit RecordReader(const json& report) : report_(report) {}

  // The file comes first because the error messages start with its name, and the definitions come
  // before the calls because their count bounds the calls' definition index. A number out of range
  // doesn't stop the reading: its fallback is used, and the line fails at the end.
  bool read(ModuleSummary& module, std::string& error) {
    if (!readFile(module, error))
      return false;
    module.parsed = flagAt(report_, "parsed");
    module.error = textAt(report_, "error");
    module.errorPosition = {placeAt(report_, "errorLine"), placeAt(report_, "errorColumn")};
    readWarnings(module);
    module.moduleMD5 = digestAt(report_, "moduleMD5");
    module.bodyMD5 = digestAt(report_, "moduleBodyMD5");
    const json& functions = arrayAt(report_, "functions");
    // The index passed on is the place in the JSON array, so a message points at the right element
    // even after skipped ones.
    for (size_t i = 0; i < functions.size(); ++i) {
      if (functions[i].is_object())
        module.definitions.push_back(definitionOf(functions[i], "functions", i));
    }
    const json& calls = arrayAt(report_, "calls");
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].is_object())
        module.calls.push_back(callOf(calls[i], i, module.definitions.size()));
    }
    // The calls that name the modules are among those just read, the module's own calls.
    const size_t ownCalls = module.calls.size();
    const json& byName = arrayAt(report_, "callsByModuleName");
    // `ownCalls` was taken before this loop because module.calls grows during it. With 3 own calls
    // a lookup may be 0 to 2, even once a fourth entry has been added. Each summary is complete
    // before push_back can move the vector's storage.
    for (size_t i = 0; i < byName.size(); ++i) {
      if (byName[i].is_object())
        module.calls.push_back(
            callByModuleNameOf(byName[i], i, module.calls, ownCalls, module.definitions.size()));
    }
    for (const json& name : arrayAt(report_, "describedNames")) {
      if (name.is_string())
        module.describedNames.push_back(platform::utf8ToUtf16(name.get_ref<const std::string&>()));
    }
    module.startBlock = blockOf("startBlock");
    module.endBlock = blockOf("endBlock");
    module.headerCommentMD5 = digestAt(report_, "headerCommentMD5");
    module.betweenSplit = {digestAt(report_, "betweenCodeMD5"),
                           digestAt(report_, "betweenCommentMD5")};
    if (refused_.empty())
      return true;
    error = module.file + ": " + refused_;
    return false;
  }

 private:
  // "file" as shown, or the exact bytes of "fileBytes" where the path was not UTF-8.
  bool readFile(ModuleSummary& module, std::string& error) {
    module.file = platform::utf16ToUtf8(textAt(report_, "file"));
    const auto bytes = report_.find("fileBytes");
    if (bytes != report_.end()) {
      std::string path;
      if (!bytes->is_string() ||
          !platform::bytesOfHex(bytes->get_ref<const std::string&>(), path)) {
        // Fails at once, unlike a number out of range, since the identity is worked out from the
        // path. The message can still use the shown name, as module.file is replaced only after
        // the bytes are decoded.
        error = module.file + ": fileBytes: " + bytes->dump() + " is not the path's bytes in hex";
        return false;
      }
      module.file = std::move(path);
    }
    // The identity is taken from the path, not from the line, so this must follow the replacement
    // by the exact bytes.
    module.identity = moduleFileAt(module.file).identity;
    return true;
  }

  // The warnings' texts, each with its place where "warningPositions" gives one.
  void readWarnings(ModuleSummary& module) {
    const json& positions = arrayAt(report_, "warningPositions");
    const json& warnings = arrayAt(report_, "warnings");
    // `i` counts the skipped elements too, so a warning stays matched with its position. Where the
    // positions run short the place keeps its default.
    for (size_t i = 0; i < warnings.size(); ++i) {
      if (!warnings[i].is_string())
        continue;
      platform::TextPosition place;
      if (i < positions.size() && positions[i].is_object())
        place = {placeAt(positions[i], "line"), placeAt(positions[i], "column")};
      module.warnings.push_back(
          {texts_.shared(platform::utf8ToUtf16(warnings[i].get_ref<const std::string&>())), place});
    }
  }

  // The integer at `key` from `low` to `high`; `fallback` when the key is missing, and a refusal
  // naming the key when it holds anything else.
  int32_t numberAt(const json& object, const char* key, const std::string& where, int64_t low,
                   int64_t high, const char* what, int32_t fallback) {
    const auto found = object.find(key);
    if (found == object.end())
      return fallback;
    if (found->is_number_integer()) {
      // An unsigned value too large for int64_t is capped instead of converted:
      // 18446744073709551615 would otherwise turn into -1, which is a valid definition index.
      const int64_t number = found->is_number_unsigned()
                                 ? static_cast<int64_t>(std::min<uint64_t>(
                                       found->get<uint64_t>(), std::numeric_limits<int64_t>::max()))
                                 : found->get<int64_t>();
      // The range is checked before narrowing, so a line number of 4294967296 is refused instead
      // of becoming 0.
      if (number >= low && number <= high)
        return static_cast<int32_t>(number);
    }
    // Only the first refusal is kept. A type of 9 in the third call gives "calls[2].type: 9 is no
    // call type (0 to 5)". A null is refused here too, unlike in placeAt.
    if (refused_.empty())
      refused_ = where + "." + key + ": " + found->dump() + " is " + what;
    return fallback;
  }

  // A call's column; 0 in lines saved before calls had one.
  int32_t columnAt(const json& call, const std::string& where) {
    return numberAt(call, "column", where, 0, std::numeric_limits<int32_t>::max(),
                    "no column number", 0);
  }

  int32_t lineAt(const json& object, const char* key, const std::string& where) {
    return numberAt(object, key, where, 0, std::numeric_limits<int32_t>::max(), "no line number",
                    0);
  }

  // A line or column of the error or a warning; null, as the report writes an unknown place, or
  // anything but a line number leaves it unknown, since it only places the message.
  static int32_t placeAt(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
      return 0;
    // An unsigned value beyond int64_t comes out negative here and so counts as unknown.
    const int64_t number = found->get<int64_t>();
    return number > 0 && number <= std::numeric_limits<int32_t>::max()
               ? static_cast<int32_t>(number)
               : 0;
  }

  static std::string indexed(const char* array, size_t index) {
    return std::string(array) + "[" + std::to_string(index) + "]";
  }

  DefinitionSummary definitionOf(const json& function, const char* array, size_t index) {
    DefinitionSummary definition;
    definition.name = textAt(function, "name");
    definition.isFunction = flagAt(function, "isFunction");
    definition.isExport = flagAt(function, "isExport");
    definition.line = lineAt(function, "lineStart", indexed(array, index));
    definition.lineFinish = lineAt(function, "lineFinish", indexed(array, index));
    definition.md5 = digestAt(function, "md5");
    definition.bodyMD5 = digestAt(function, "bodyMD5");
    for (const json& parameter : arrayAt(function, "parameters")) {
      if (!parameter.is_object())
        continue;
      // Name and form are added together, so a skipped element leaves both lists matched by index.
      definition.parameters.push_back(textAt(parameter, "name"));
      definition.parameterForms.push_back(formOf(parameter));
    }
    definition.split = splitOf(function);
    for (const json& local : arrayAt(function, "locals")) {
      if (local.is_string())
        definition.locals.push_back(platform::utf8ToUtf16(local.get_ref<const std::string&>()));
    }
    return definition;
  }

  CallSummary callOf(const json& call, size_t index, size_t definitions) {
    const std::string where = indexed("calls", index);
    // Kept in a local because numberAt gets only a pointer to its characters. The count is made
    // signed before 1 is subtracted: with no definitions the highest index is -1, which leaves -1
    // as the only accepted value.
    const std::string range = "not the index of one of the line's " + std::to_string(definitions) +
                              " definitions, nor -1";
    // A line without a call type gets -1, which is none of the report's types, and is not refused
    // for it.
    CallSummary summary{
        texts_.shared(textAt(call, "name")),
        numberAt(call, "type", where, 0, kCallTypes - 1, "no call type (0 to 5)", -1),
        lineAt(call, "line", where),
        numberAt(call, "definition", where, -1, static_cast<int64_t>(definitions) - 1,
                 range.c_str(), -1)};
    summary.column = columnAt(call, where);
    // Without the flag the count stays at its default of -1, the same rule summariseModule
    // follows.
    if (flagAt(call, "asFunction"))
      summary.arguments = static_cast<int32_t>(arrayAt(call, "parameters").size());
    return summary;
  }

  // `calls` is the list the result will be added to. It is only read here, so the view of the
  // looked-up name stays valid until callByModuleName has built its own texts.
  CallSummary callByModuleNameOf(const json& call, size_t index,
                                 const std::vector<CallSummary>& calls, size_t ownCalls,
                                 size_t definitions) {
    const std::string where = indexed("callsByModuleName", index);
    const std::string lookups =
        "not the index of one of the line's " + std::to_string(ownCalls) + " calls";
    const std::string range = "not the index of one of the line's " + std::to_string(definitions) +
                              " definitions, nor -1";
    // A missing lookup gives -1 and an empty lookup name. When the line has no calls of its own
    // the upper bound falls below 0, so any lookup given is refused.
    const int32_t lookup =
        numberAt(call, "lookup", where, 0, static_cast<int64_t>(ownCalls) - 1, lookups.c_str(), -1);
    CallSummary summary = callByModuleName(
        textAt(call, "module"), textAt(call, "procedure"), textAt(call, "variable"),
        lookup >= 0 ? TextView(calls[lookup].name) : TextView(), lineAt(call, "line", where),
        numberAt(call, "definition", where, -1, static_cast<int64_t>(definitions) - 1,
                 range.c_str(), -1),
        texts_);
    summary.column = columnAt(call, where);
    return summary;
  }

  BlockSummary blockOf(const char* key) {
    const auto found = report_.find(key);
    if (found == report_.end() || !found->is_object())
      return {};
    return {flagAt(*found, "exists"), lineAt(*found, "lineStart", key), digestAt(*found, "md5"),
            digestAt(*found, "bodyMD5"), splitOf(*found)};
  }

  const json& report_;
  // Empty until a number is refused; read() decides by it whether the line is accepted.
  std::string refused_;
  /// The line's names and warnings, each kept once.
  platform::SharedTexts texts_;
};

// The record of one line, or why the line is none of brenn --json.
bool summaryOf(std::string_view line, ModuleSummary& module, std::string& error) {
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // check turns into the line's error.
  const json report = json::parse(line, nullptr, false);
  if (report.is_discarded() || !report.is_object()) {
    error = "not a report line of brenn --json";
    return false;
  }
  // Tested before "file" so that output of the other commands gets its own message, whether or not
  // it has a file.
  if (report.contains("record")) {
    error = "a record of brenn xref --json or brenn diff --json, not a report line of brenn --json";
    return false;
  }
  if (!report.contains("file") || !report["file"].is_string()) {
    error = "not a report line of brenn --json: no \"file\"";
    return false;
  }
  return RecordReader(report).read(module, error);
}

}  // namespace

// All or nothing: `modules` is added to only after the records have been read, so a refused line
// leaves it as it was. What it already holds is kept, and the new summaries follow in the order of
// their lines.
bool readSavedSummaries(std::string_view text, const std::string& source, unsigned threads,
                        std::vector<ModuleSummary>& modules, std::string& error) {
  // These are views into `text`, not copies, so the text has to stay in place until the tasks are
  // done.
  std::vector<std::string_view> records;
  std::vector<size_t> lineNumbers;
  size_t begin = 0;
  // Blank lines are counted though they give no record: for "{a}\n\n{b}" the records have line
  // numbers 1 and 3. A last line without a line end sets `begin` past the end of the text, which
  // stops the loop.
  for (size_t line = 1; begin < text.size(); ++line) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos)
      end = text.size();
    const std::string_view record = text.substr(begin, end - begin);
    begin = end + 1;
    // The carriage return is in the set so that blank lines ending in CR LF are skipped as well.
    if (record.find_first_not_of(" \t\r") == std::string_view::npos)
      continue;
    records.push_back(record);
    lineNumbers.push_back(line);
  }
  // Both vectors get their full size before the tasks start: each task writes only to its own
  // index, so the vectors never grow under another thread and need no lock.
  std::vector<ModuleSummary> read(records.size());
  std::vector<std::string> refusals(records.size());
  const platform::FileTask task = [&](size_t index, std::ostream&, std::ostream&) {
    return summaryOf(records[index], read[index], refusals[index]);
  };
  std::ostringstream none;
  if (!platform::runInOrder(records.size(), threads, task, none, none)) {
    // Searching by index reports the refusal nearest the start of the text, whichever thread
    // finished first.
    for (size_t index = 0; index < records.size(); ++index) {
      if (!refusals[index].empty()) {
        error = source + ":" + std::to_string(lineNumbers[index]) + ": " + refusals[index];
        return false;
      }
    }
  }
  modules.insert(modules.end(), std::make_move_iterator(read.begin()),
                 std::make_move_iterator(read.end()));
  return true;
}

// Returns an empty text when there is nothing to warn about: no common module among the summaries,
// or at least one call of type 3 in any of them.
std::string missingCommonCallsWarning(const std::vector<ModuleSummary>& modules) {
  size_t commonModules = 0;
  for (const ModuleSummary& module : modules) {
    if (module.identity.role() == ModuleRole::Common)
      ++commonModules;
    for (const CallSummary& call : module.calls) {
      // One such call settles it for the whole set, so the count gathered so far is dropped.
      if (call.type == kCommonModuleCall)
        return {};
    }
  }
  if (commonModules == 0)
    return {};
  return "warning: the saved lines hold " + std::to_string(commonModules) +
         (commonModules == 1 ? " common module" : " common modules") +
         " but not one call into them: brenn --json finds those calls only with the common "
         "modules registered (--common-modules-from)";
}

}  // namespace brenn::configuration
