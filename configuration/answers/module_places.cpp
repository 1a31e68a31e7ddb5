// Module places: each name searched on the analyzer's line that holds it, case aside, as a whole
// word; the region lines found by their leading "#".
#include "configuration/answers/module_places.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/letters.h"

namespace brenn::configuration {
namespace {

bool isWordUnit(char16_t unit) {
  return platform::isLetter(unit) || platform::isDecimalDigit(unit) || unit == u'_';
}

size_t utf8Length(TextView text) {
  size_t length = 0;
  for (const char16_t unit : text)
    length += unit < 0x80 ? 1 : unit < 0x800 || (unit >= 0xD800 && unit < 0xE000) ? 2 : 3;
  return length;
}

/// The analyzer's lines of a text, upper-cased as they are first asked for.
class UpperLines {
 public:
  explicit UpperLines(const lsp::LineTable& lines) : lines_(lines) {}

  const Text& line(int32_t number) {
    auto [slot, added] = upper_.try_emplace(number);
    if (added)
      slot->second = platform::upperText(platform::utf8ToUtf16(lines_.analyzerLine(number)));
    return slot->second;
  }

  /// The span of `upperName`'s first whole-word occurrence on `number` at or after unit `from`;
  /// false when there is none.
  bool find(int32_t number, TextView upperName, size_t from, lsp::TextSpan& span, size_t& at) {
    const Text& text = line(number);
    for (at = text.find(upperName, from); at != Text::npos; at = text.find(upperName, at + 1)) {
      const size_t end = at + upperName.size();
      if ((at == 0 || !isWordUnit(text[at - 1])) && (end == text.size() || !isWordUnit(text[end])))
        break;
    }
    if (at == Text::npos || upperName.empty())
      return false;
    const size_t offset = lines_.analyzerLineOffset(number);
    const TextView prefix(text.data(), at);
    span.start = lines_.placeOf(offset + utf8Length(prefix));
    span.end = lines_.placeOf(offset + utf8Length(prefix) + utf8Length(upperName));
    return true;
  }

  lsp::TextSpan lineStart(int32_t number) const {
    const lsp::TextPlace start = lines_.placeOf(lines_.analyzerLineOffset(number));
    return {start, start};
  }

 private:
  const lsp::LineTable& lines_;
  std::map<int32_t, Text> upper_;
};

TextView lastPart(TextView name) {
  const size_t dot = name.rfind(u'.');
  return dot == TextView::npos ? name : name.substr(dot + 1);
}

void placeDefinitions(const ModuleSummary& summary, const lsp::LineTable& lines, UpperLines& upper,
                      ModulePlaces& places) {
  for (const DefinitionSummary& definition : summary.definitions) {
    const Text name = platform::upperText(definition.name);
    lsp::TextSpan span = upper.lineStart(definition.line);
    size_t at = 0;
    // A declaration may break its line before the name; a few lines are enough to meet it.
    for (int32_t line = definition.line; line <= definition.line + 3; ++line) {
      if (upper.find(line, name, 0, span, at))
        break;
    }
    places.definitionNames.push_back(span);
    const lsp::TextPlace end = lines.placeOf(lines.analyzerLineOffset(definition.lineFinish) +
                                             lines.analyzerLine(definition.lineFinish).size());
    places.definitionExtents.push_back({upper.lineStart(definition.line).start, end});
  }
}

void placeCalls(const ModuleSummary& summary, UpperLines& upper, ModulePlaces& places) {
  // The search starts where the call is written (its column, less one for a line that began
  // with a byte-order mark, which the lines here leave out). Where the column is not known, two
  // calls of one name on one line are met in their order; a call by module name repeats a call
  // the analyzer found, so it searches apart.
  std::map<std::pair<int32_t, Text>, size_t> next[2];
  for (const CallSummary& call : summary.calls) {
    const Text name = platform::upperText(lastPart(call.name));
    size_t& from = next[call.type == kCallByModuleNameType][{call.line, name}];
    const size_t written = call.column > 1 ? static_cast<size_t>(call.column - 2) : 0;
    lsp::TextSpan span;
    size_t at = 0;
    if (call.column > 0 && upper.find(call.line, name, written, span, at)) {
      from = std::max(from, at + name.size());
    } else if (upper.find(call.line, name, from, span, at)) {
      from = at + name.size();
    } else {
      span = upper.lineStart(call.line);
    }
    places.calls.push_back(span);
  }
}

/// The word after "#" on a region line, upper-cased, and where the rest of the line starts.
std::string_view directiveWord(std::string_view line, std::string_view& rest) {
  size_t i = line.find_first_not_of(" \t");
  if (i == line.npos || line[i] != '#')
    return {};
  i = line.find_first_not_of(" \t", i + 1);
  if (i == line.npos)
    return {};
  const size_t end = line.find_first_of(" \t", i);
  rest = end == line.npos ? std::string_view() : line.substr(end);
  return line.substr(i, end == line.npos ? line.npos : end - i);
}

void placeRegions(const lsp::LineTable& lines, int32_t analyzerLines, ModulePlaces& places) {
  std::vector<size_t> open;
  for (int32_t number = 1; number <= analyzerLines; ++number) {
    const std::string_view line = lines.analyzerLine(number);
    std::string_view rest;
    const std::string_view word = directiveWord(line, rest);
    if (word.empty())
      continue;
    const Text upper = platform::upperText(platform::utf8ToUtf16(word));
    const size_t offset = lines.analyzerLineOffset(number);
    if (upper == u"ОБЛАСТЬ" || upper == u"REGION") {
      RegionPlace region;
      const size_t nameStart = rest.find_first_not_of(" \t");
      const std::string_view name =
          nameStart == rest.npos ? std::string_view() : rest.substr(nameStart);
      region.name = platform::utf8ToUtf16(name.substr(0, name.find_first_of(" \t/")));
      const size_t nameOffset =
          offset + (line.size() - rest.size()) + (nameStart == rest.npos ? 0 : nameStart);
      region.nameSpan = {lines.placeOf(nameOffset),
                         lines.placeOf(nameOffset + platform::utf16ToUtf8(region.name).size())};
      region.extent.start = lines.placeOf(offset);
      region.extent.end = lines.lineEnd(lines.lineCount() - 1);
      region.parent = open.empty() ? -1 : static_cast<int32_t>(open.back());
      open.push_back(places.regions.size());
      places.regions.push_back(std::move(region));
    } else if ((upper == u"КОНЕЦОБЛАСТИ" || upper == u"ENDREGION") && !open.empty()) {
      places.regions[open.back()].extent.end = lines.placeOf(offset + line.size());
      open.pop_back();
    }
  }
}

// From the analyzer's place (its 1-based line and column in UTF-16 units) to the end of the line;
// an unknown place (line 0) is the text's start.
lsp::TextSpan analyzerPlaceSpan(const lsp::LineTable& lines, const platform::TextPosition& where) {
  if (where.line <= 0)
    return {};
  const std::string_view line = lines.analyzerLine(where.line);
  const Text units = platform::utf8ToUtf16(line);
  const size_t before = std::min<size_t>(units.size(), where.column > 1 ? where.column - 1 : 0);
  const size_t offset = lines.analyzerLineOffset(where.line);
  return {lines.placeOf(offset + utf8Length(TextView(units).substr(0, before))),
          lines.placeOf(offset + line.size())};
}

}  // namespace

ModulePlaces placesOf(std::string_view bytes, const ModuleSummary& summary) {
  const lsp::LineTable lines(bytes);
  UpperLines upper(lines);
  ModulePlaces places;
  // The index keeps every module's places at once: each list at its size.
  places.definitionNames.reserve(summary.definitions.size());
  places.definitionExtents.reserve(summary.definitions.size());
  places.calls.reserve(summary.calls.size());
  places.warnings.reserve(summary.warnings.size());
  placeDefinitions(summary, lines, upper, places);
  placeCalls(summary, upper, places);
  int32_t analyzerLines = 1;
  for (const char c : bytes)
    analyzerLines += c == '\n';
  placeRegions(lines, analyzerLines, places);
  places.regions.shrink_to_fit();
  for (const WarningSummary& warning : summary.warnings)
    places.warnings.push_back(analyzerPlaceSpan(lines, warning.where));
  if (!summary.parsed)
    places.error = analyzerPlaceSpan(lines, summary.errorPosition);
  return places;
}

}  // namespace brenn::configuration
