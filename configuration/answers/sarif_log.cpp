// SARIF logs built with the JSON library, keys as the 2.1.0 schema names them.
#include "configuration/answers/sarif_log.h"

#include <nlohmann/json.hpp>

#include "configuration/answers/check_rules.h"

namespace brenn::configuration {
namespace {

using json = nlohmann::ordered_json;

// Turns problems into a JSON tree and prints it. sarifLog makes one result per problem through
// resultOf, which looks up the rule's row and the module's file, and adds the descriptors of all
// rules to the tool's driver. Paths pass through artifactLocation, which picks between a relative
// and a file URI; both rest on escapedPath. The results point into the rules by position, so both
// must follow one order.
constexpr char kSchema[] = "https://json.schemastore.org/sarif-2.1.0.json";
constexpr char kRootBase[] = "SRCROOT";
constexpr char kFingerprintKey[] = "brennProblem/v1";

// A path's bytes as a URI's path: unreserved characters and '/' as they are, the rest escaped.
std::string escapedPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri;
  // The unsigned type matters: a byte such as 0xD0 must shift down to 13 and 0 to give "%D0",
  // where a negative char would index outside kHex.
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (c == '\\') {
      uri += '/';
    } else if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// Knows both path styles whatever the platform: "/a", "\a" and "C:\a" are absolute, while "C:a" is
// relative.
bool isAbsolute(const std::string& path) {
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
         (path.size() > 2 && path[1] == ':' && (path[2] == '/' || path[2] == '\\'));
}

// The container a module's path lies in ("<container>/<file>"), or empty for a module file.
std::string containerOf(const std::string& path) {
  // Tests the text before each separator, so the outermost container wins. In
  // "releases/demo.cf/X.txt" the separator at 16 has ".cf" at 13 and gives "releases/demo.cf"; a
  // path that merely ends in ".cf" gives nothing.
  for (size_t end = path.find_first_of("/\\"); end != std::string::npos;
       end = path.find_first_of("/\\", end + 1)) {
    if (end >= 3 && (path.compare(end - 3, 3, ".cf") == 0 || path.compare(end - 3, 3, ".CF") == 0))
      return path.substr(0, end);
  }
  return {};
}

json artifactLocation(const std::string& path) {
  if (isAbsolute(path))
    return {{"uri", fileUri(path)}};
  return {{"uri", escapedPath(path)}, {"uriBaseId", kRootBase}};
}

json ruleDescriptors() {
  json rules = json::array();
  for (const RuleRow& row : ruleRows()) {
    const std::string help = std::string(row.description) +
                             ". Silence it on a line with the "
                             "comment '// brenn: ignore " +
                             row.id + "' on that line or the one before.";
    rules.push_back({{"id", row.id},
                     {"shortDescription", {{"text", row.description}}},
                     {"fullDescription", {{"text", std::string(row.description) + "."}}},
                     {"help", {{"text", help}}},
                     {"defaultConfiguration",
                      {{"level", levelWord(row.level)}, {"enabled", row.onByDefault}}}});
  }
  return rules;
}

json resultOf(const Problem& problem, const ModuleSummary& module) {
  const RuleRow& rule = ruleRow(problem.rule);
  const std::string container = containerOf(module.file);
  json location = {
      {"physicalLocation",
       {{"artifactLocation", artifactLocation(container.empty() ? module.file : container)}}}};
  if (problem.line > 0) {
    json region = {{"startLine", problem.line}};
    if (problem.column > 0)
      region["startColumn"] = problem.column;
    location["physicalLocation"]["region"] = region;
  }
  // A place inside a container cannot be told by its file, so the module's name goes along.
  if (!container.empty()) {
    location["logicalLocations"] =
        json::array({{{"fullyQualifiedName", platform::utf16ToUtf8(module.identity.name())},
                      {"kind", "module"}}});
  }
  return {{"ruleId", rule.id},
          {"ruleIndex", static_cast<int>(problem.rule)},
          {"level", levelWord(rule.level)},
          {"message", {{"text", platform::utf16ToUtf8(problem.message)}}},
          {"locations", json::array({location})},
          {"partialFingerprints", {{kFingerprintKey, problem.fingerprint}}}};
}

}  // namespace

std::string fileUri(const std::string& path) {
  const std::string escaped = escapedPath(path);
  return escaped.empty() || escaped[0] != '/' ? "file:///" + escaped : "file://" + escaped;
}

std::string sarifLog(const SarifTool& tool, const std::vector<Problem>& problems,
                     const std::vector<ModuleSummary>& modules) {
  json results = json::array();
  for (const Problem& problem : problems)
    results.push_back(resultOf(problem, modules[problem.module]));
  json driver = {{"name", tool.name}, {"version", tool.version}};
  if (!tool.informationUri.empty())
    driver["informationUri"] = tool.informationUri;
  driver["rules"] = ruleDescriptors();
  json run = {{"tool", {{"driver", driver}}}, {"results", results}};
  json log = {{"version", "2.1.0"}, {"$schema", kSchema}, {"runs", json::array({run})}};
  // The replace handler writes bytes that are not valid UTF-8 as a replacement character; the
  // library's default would throw and lose the whole log.
  return log.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace brenn::configuration
