// Parsing configuration descriptions line by line.
#include "reader/writer/description.h"

#include <charconv>
#include <optional>
#include <unordered_map>

namespace cfpack {
namespace {

constexpr std::string_view kSpaces = " \t\r";

std::string_view trim(std::string_view text) {
  const size_t start = text.find_first_not_of(kSpaces);
  if (start == std::string_view::npos)
    return {};
  return text.substr(start, text.find_last_not_of(kSpaces) - start + 1);
}

// Splits "WORD REST" at the first run of spaces.
std::string_view takeWord(std::string_view& text) {
  const size_t end = std::min(text.find_first_of(kSpaces), text.size());
  const std::string_view word = text.substr(0, end);
  text = trim(text.substr(end));
  return word;
}

class DescriptionParser {
 public:
  explicit DescriptionParser(Configuration& configuration) : configuration_(configuration) {}

  bool parseLine(std::string_view raw, std::string& problem) {
    std::string_view text = trim(raw);
    if (text.empty() || text[0] == '#')
      return true;
    const size_t indent = raw.find_first_not_of(kSpaces);
    if (indent != 0 && text[0] == '|') {
      std::string_view line = raw.substr(indent + 1);
      if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
      return addSourceLine(line, problem);
    }
    if (indent != 0)
      return addCall(text, problem);
    lastIsModule_ = false;
    const std::string_view keyword = takeWord(text);
    const std::string_view id = takeWord(text);
    if (keyword == "metadata" && !id.empty() && text.empty()) {
      configuration_.metadataId = platform::utf8ToUtf16(id);
      return true;
    }
    if (keyword == "module-entry-count" && text.empty() && parseCount(id))
      return true;
    if ((keyword == "module" || keyword == "interface") && !id.empty() && !text.empty())
      return addObject(keyword, id, text);
    problem =
        "expected \"metadata ID\", \"module ID NAME\", \"interface ID NAME\" or "
        "\"module-entry-count N\"";
    return false;
  }

 private:
  // N of "module-entry-count N": decimal digits of a 32-bit value.
  bool parseCount(std::string_view digits) {
    uint32_t value = 0;
    const auto [end, failure] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (failure != std::errc() || end != digits.data() + digits.size())
      return false;
    configuration_.moduleEntryCount = value;
    return true;
  }

  bool addObject(std::string_view keyword, std::string_view id, std::string_view name) {
    const platform::Text wideId = platform::utf8ToUtf16(id);
    const platform::Text wideName = platform::utf8ToUtf16(name);
    if (keyword == "interface") {
      configuration_.interfaces.push_back({wideId, wideName, {}});
      return true;
    }
    moduleByName_.emplace(wideName, static_cast<uint32_t>(configuration_.modules.size()));
    configuration_.modules.push_back({wideId, wideName, {}});
    lastIsModule_ = true;
    return true;
  }

  // The source starts with a byte-order mark and its lines end in CR LF, as the platform
  // stores module texts.
  bool addSourceLine(std::string_view line, std::string& problem) {
    if (!lastIsModule_) {
      problem = "a source line \"| TEXT\" belongs under a module";
      return false;
    }
    if (!line.empty() && line[0] == ' ')
      line.remove_prefix(1);
    std::optional<std::string>& source = configuration_.modules.back().source;
    if (!source)
      source = "\xEF\xBB\xBF";
    source->append(line);
    source->append("\r\n");
    return true;
  }

  bool addCall(std::string_view text, std::string& problem) {
    const size_t dot = text.find('.');
    if (configuration_.interfaces.empty() || dot == std::string_view::npos) {
      problem = "a call \"MODULE.PROCEDURE\" belongs under an interface";
      return false;
    }
    const auto module = moduleByName_.find(platform::utf8ToUtf16(text.substr(0, dot)));
    if (module == moduleByName_.end()) {
      problem = "no module \"" + std::string(text.substr(0, dot)) + "\" declared before";
      return false;
    }
    configuration_.interfaces.back().calls.push_back(
        {module->second, platform::utf8ToUtf16(text.substr(dot + 1))});
    return true;
  }

  Configuration& configuration_;
  std::unordered_map<platform::Text, uint32_t> moduleByName_;
  bool lastIsModule_ = false;
};

}  // namespace

bool parseDescription(std::string_view text, Configuration& configuration, std::string& error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    text.remove_prefix(3);
  configuration.metadataId = makeId(0);
  DescriptionParser parser(configuration);
  size_t lineNumber = 1;
  for (size_t start = 0; start <= text.size(); ++lineNumber) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string problem;
    if (!parser.parseLine(text.substr(start, end - start), problem)) {
      error = "line " + std::to_string(lineNumber) + ": " + problem;
      return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace cfpack
