// Definition hover: the signature from the summary, the rest read off the lines above the
// definition.
#include "configuration/answers/definition_hover.h"

#include <vector>

#include "lsp/text_positions.h"
#include "platform/letters.h"

namespace brenn::configuration {
namespace {

// Strips spaces and tabs from both ends; a line with nothing else gives an empty view. The result
// points into the caller's storage.
std::string_view trimmed(std::string_view line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == line.npos)
    return {};
  return line.substr(start, line.find_last_not_of(" \t") - start + 1);
}

/// The first word of `line` after `prefix`, upper-cased.
Text firstWord(std::string_view line, size_t prefix) {
  // The minimum keeps substr from throwing when the line is shorter than the prefix.
  line = trimmed(line.substr(std::min(prefix, line.size())));
  // An opening parenthesis ends the word as a blank does; with neither, the whole rest is the
  // word. "# Если(А) Тогда" with prefix 1 gives "ЕСЛИ".
  return platform::upperText(platform::utf8ToUtf16(line.substr(0, line.find_first_of(" \t("))));
}

/// The preprocessor conditions open at analyzer line `line`: "#Если ... Тогда" and the branch
/// lines after it, as written.
std::vector<std::string_view> openConditions(const lsp::LineTable& lines, int32_t line) {
  // One inner list for each condition not yet closed, innermost last: its opening line, then the
  // branch lines met so far. For a definition after "#Если Сервер Тогда" and "#Иначе" both lines
  // are kept, since "#Иначе" alone would not tell what it negates.
  std::vector<std::vector<std::string_view>> open;
  for (int32_t number = 1; number < line; ++number) {
    const std::string_view text = trimmed(lines.analyzerLine(number));
    if (text.empty() || text[0] != '#')
      continue;
    // Other "#" lines, such as regions, match no keyword below and leave the stack as it is.
    const Text word = firstWord(text, 1);
    if (word == u"ЕСЛИ" || word == u"IF")
      open.push_back({text});
    else if ((word == u"ИНАЧЕЕСЛИ" || word == u"ELSIF" || word == u"ИНАЧЕ" || word == u"ELSE") &&
             !open.empty())
      open.back().push_back(text);
    else if ((word == u"КОНЕЦЕСЛИ" || word == u"ENDIF") && !open.empty())
      open.pop_back();
  }
  std::vector<std::string_view> conditions;
  for (const auto& branches : open)
    conditions.insert(conditions.end(), branches.begin(), branches.end());
  return conditions;
}

}  // namespace

Text definitionSignature(const DefinitionSummary& definition, bool english) {
  Text signature = definition.isFunction ? (english ? u"Function " : u"Функция ")
                                         : (english ? u"Procedure " : u"Процедура ");
  signature += definition.name + u"(";
  for (size_t i = 0; i < definition.parameters.size(); ++i) {
    if (i > 0)
      signature += u", ";
    // The forms may be fewer than the parameters; a parameter without one is printed as its bare
    // name.
    const bool byValue =
        i < definition.parameterForms.size() && definition.parameterForms[i].byValue;
    if (byValue)
      signature += english ? u"Val " : u"Знач ";
    signature += definition.parameters[i];
    if (i < definition.parameterForms.size() && definition.parameterForms[i].defaultValue)
      signature += u" = " + definition.parameterForms[i].defaultValue->text();
  }
  signature += u")";
  if (definition.isExport)
    signature += english ? u" Export" : u" Экспорт";
  return signature;
}

// The index must be valid, as it is not checked, and the bytes must be the text the summary was
// made from, since its line numbers are looked up in them.
std::string definitionHover(const ModuleSummary& module, int32_t definition,
                            std::string_view bytes) {
  const DefinitionSummary& summary = module.definitions[definition];
  const lsp::LineTable lines(bytes);
  const Text keyword = firstWord(lines.analyzerLine(summary.line), 0);
  // Any first word but these two gives the Russian keywords.
  const bool english = keyword == u"PROCEDURE" || keyword == u"FUNCTION";
  // Above the definition: its directives ("&НаСервере"), and above them its comment.
  std::vector<std::string_view> directives;
  std::vector<std::string_view> comment;
  int32_t number = summary.line - 1;
  for (; number >= 1 && trimmed(lines.analyzerLine(number)).substr(0, 1) == "&"; --number)
    directives.insert(directives.begin(), trimmed(lines.analyzerLine(number)));
  for (; number >= 1 && trimmed(lines.analyzerLine(number)).substr(0, 2) == "//"; --number) {
    std::string_view text = trimmed(lines.analyzerLine(number)).substr(2);
    // The walk goes upwards, so inserting in front restores the written order. One space after the
    // slashes is dropped and deeper indentation stays.
    comment.insert(comment.begin(), text.substr(0, 1) == " " ? text.substr(1) : text);
  }
  std::string hover = "```\n";
  for (const std::string_view directive : directives)
    hover += std::string(directive) + "\n";
  hover += platform::utf16ToUtf8(definitionSignature(summary, english)) + "\n```\n";
  hover += platform::utf16ToUtf8(module.identity.name()) + "\n";
  for (const std::string_view condition : openConditions(lines, summary.line))
    hover += "\n`" + std::string(condition) + "`\n";
  if (!comment.empty()) {
    // The empty line before the dashes matters: directly under text, Markdown would read them as a
    // heading's underline.
    hover += "\n---\n";
    // Two spaces at a line's end are a Markdown line break; without them the comment's lines would
    // flow together.
    for (const std::string_view line : comment)
      hover += std::string(line) + "  \n";
  }
  return hover;
}

}  // namespace brenn::configuration
