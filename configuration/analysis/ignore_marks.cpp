// Ignore marks: the text searched for the mark's word, the lines counted on between finds.
#include "configuration/analysis/ignore_marks.h"

#include <algorithm>

namespace brenn::configuration {
namespace {

constexpr TextView kMarkWord = u"brenn:";
constexpr TextView kIgnoreWord = u"ignore";

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool isRuleLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'-';
}

// True when the line before `at` holds "//" outside a string: the mark stands in a comment.
bool inComment(TextView line) {
  bool inString = false;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    if (line[i] == u'"')
      inString = !inString;
    else if (!inString && line[i] == u'/' && line[i + 1] == u'/')
      return true;
  }
  return false;
}

// The rules named after the mark word, up to the end of the line.
void readRules(TextView rest, int32_t line, std::vector<IgnoreMark>& marks) {
  size_t i = 0;
  while (i < rest.size() && isBlank(rest[i]))
    ++i;
  if (rest.substr(i, kIgnoreWord.size()) != kIgnoreWord)
    return;
  i += kIgnoreWord.size();
  while (i < rest.size()) {
    while (i < rest.size() && (isBlank(rest[i]) || rest[i] == u','))
      ++i;
    const size_t begin = i;
    while (i < rest.size() && isRuleLetter(rest[i]))
      ++i;
    if (i == begin)
      return;
    marks.push_back({line, Text(rest.substr(begin, i - begin))});
  }
}

}  // namespace

std::vector<IgnoreMark> ignoreMarksIn(TextView text) {
  std::vector<IgnoreMark> marks;
  int32_t line = 1;
  size_t counted = 0;
  for (size_t at = text.find(kMarkWord); at != TextView::npos;
       at = text.find(kMarkWord, at + kMarkWord.size())) {
    line += static_cast<int32_t>(std::count(text.begin() + counted, text.begin() + at, u'\n'));
    counted = at;
    const size_t lineStart = text.rfind(u'\n', at) + 1;  // npos + 1 is 0
    size_t lineEnd = text.find_first_of(u"\r\n", at);
    if (lineEnd == TextView::npos)
      lineEnd = text.size();
    if (!inComment(text.substr(lineStart, at - lineStart)))
      continue;
    const size_t rest = at + kMarkWord.size();
    readRules(text.substr(rest, lineEnd - rest), line, marks);
  }
  return marks;
}

}  // namespace brenn::configuration
