// Saved summaries: each line parsed by the JSON library, the keys of the report taken by name.
#include "configuration/analysis/saved_summaries.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/parallel_runner.h"
#include "platform/text.h"

namespace brenn::configuration {
namespace {

using nlohmann::json;

platform::Text textAt(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string()
             ? platform::utf8ToUtf16(found->get_ref<const std::string&>())
             : platform::Text();
}

int32_t numberAt(const json& object, const char* key, int32_t fallback) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number_integer() ? found->get<int32_t>() : fallback;
}

bool flagAt(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

// The elements of an array member; none when the member is missing or no array.
const json& arrayAt(const json& object, const char* key) {
  static const json kNone = json::array();
  const auto found = object.find(key);
  return found != object.end() && found->is_array() ? *found : kNone;
}

DefinitionSummary definitionOf(const json& function) {
  DefinitionSummary definition;
  definition.name = textAt(function, "name");
  definition.isExport = flagAt(function, "isExport");
  definition.line = numberAt(function, "lineStart", 0);
  definition.md5 = textAt(function, "md5");
  definition.bodyMD5 = textAt(function, "bodyMD5");
  for (const json& parameter : arrayAt(function, "parameters")) {
    if (parameter.is_object())
      definition.parameters.push_back(textAt(parameter, "name"));
  }
  for (const json& local : arrayAt(function, "locals")) {
    if (local.is_string())
      definition.locals.push_back(platform::utf8ToUtf16(local.get_ref<const std::string&>()));
  }
  return definition;
}

BlockSummary blockOf(const json& report, const char* key) {
  const auto found = report.find(key);
  if (found == report.end() || !found->is_object())
    return {};
  return {flagAt(*found, "exists"), numberAt(*found, "lineStart", 0), textAt(*found, "md5"),
          textAt(*found, "bodyMD5")};
}

ModuleSummary summaryOf(const json& report) {
  ModuleSummary module;
  module.file = platform::utf16ToUtf8(textAt(report, "file"));
  module.identity = identifyModule(textAt(report, "file"));
  module.parsed = flagAt(report, "parsed");
  module.error = textAt(report, "error");
  module.moduleMD5 = textAt(report, "moduleMD5");
  module.bodyMD5 = textAt(report, "moduleBodyMD5");
  for (const json& function : arrayAt(report, "functions")) {
    if (function.is_object())
      module.definitions.push_back(definitionOf(function));
  }
  // A definition index that names no definition of the line is taken as none.
  const int32_t definitions = static_cast<int32_t>(module.definitions.size());
  for (const json& call : arrayAt(report, "calls")) {
    if (!call.is_object())
      continue;
    const int32_t definition = numberAt(call, "definition", -1);
    module.calls.push_back({textAt(call, "name"), numberAt(call, "type", -1),
                            numberAt(call, "line", 0),
                            definition >= 0 && definition < definitions ? definition : -1});
  }
  module.startBlock = blockOf(report, "startBlock");
  module.endBlock = blockOf(report, "endBlock");
  return module;
}

}  // namespace

bool readSavedSummaries(std::string_view text, const std::string& source, unsigned threads,
                        std::vector<ModuleSummary>& modules, std::string& error) {
  std::vector<std::string_view> records;
  std::vector<size_t> lineNumbers;
  size_t begin = 0;
  for (size_t line = 1; begin < text.size(); ++line) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos)
      end = text.size();
    const std::string_view record = text.substr(begin, end - begin);
    begin = end + 1;
    if (record.find_first_not_of(" \t\r") == std::string_view::npos)
      continue;
    records.push_back(record);
    lineNumbers.push_back(line);
  }
  std::vector<ModuleSummary> read(records.size());
  const platform::FileTask task = [&](size_t index, std::ostream&, std::ostream&) {
    const json report = json::parse(records[index], nullptr, false);
    if (report.is_discarded() || !report.is_object() || !report.contains("file"))
      return false;
    read[index] = summaryOf(report);
    return true;
  };
  std::ostringstream none;
  if (!platform::runInOrder(records.size(), threads, task, none, none)) {
    for (size_t index = 0; index < records.size(); ++index) {
      if (!task(index, none, none)) {
        error = source + ":" + std::to_string(lineNumbers[index]) +
                ": not a report line of brenn --json";
        return false;
      }
    }
  }
  modules.insert(modules.end(), std::make_move_iterator(read.begin()),
                 std::make_move_iterator(read.end()));
  return true;
}

}  // namespace brenn::configuration
