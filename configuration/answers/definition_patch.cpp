// Definition patches: the definitions' lines compared by the diff library, its hunks printed with
// the lines' numbers in the modules.
#include "configuration/answers/definition_patch.h"

#include <dtl/dtl.hpp>
#include <sstream>
#include <vector>

namespace brenn::configuration {
namespace {

// Lines first..last (counted from 1) of `text`, in UTF-8 without their line ends.
std::vector<std::string> linesOf(platform::TextView text, int32_t first, int32_t last) {
  std::vector<std::string> lines;
  size_t begin = 0;
  for (int32_t line = 1; line <= last && begin <= text.size(); ++line) {
    size_t end = text.find(u'\n', begin);
    if (end == platform::TextView::npos)
      end = text.size();
    if (line >= first) {
      platform::TextView content = text.substr(begin, end - begin);
      if (!content.empty() && content.back() == u'\r')
        content.remove_suffix(1);
      lines.push_back(platform::utf16ToUtf8(content));
    }
    begin = end + 1;
  }
  return lines;
}

using LineDiff = dtl::Diff<std::string, std::vector<std::string>>;
using DiffLine = std::pair<std::string, dtl::elemInfo>;

void writeLines(std::ostream& out, const std::vector<DiffLine>& lines) {
  for (const DiffLine& line : lines) {
    const char mark = line.second.type == dtl::SES_ADD      ? '+'
                      : line.second.type == dtl::SES_DELETE ? '-'
                                                            : ' ';
    out << mark << line.first << '\n';
  }
}

}  // namespace

std::string definitionPatch(const ModuleSummary& before, const DefinitionSummary& old,
                            const ModuleSummary& after, const DefinitionSummary& now) {
  if (!before.text || !after.text)
    return {};
  LineDiff diff(linesOf(*before.text, old.line, old.lineFinish),
                linesOf(*after.text, now.line, now.lineFinish));
  // O(NP): the memory grows with the lines and the path's bends, not the lines' square.
  diff.compose();
  diff.composeUnifiedHunks();
  std::ostringstream out;
  for (const auto& hunk : diff.getUniHunks()) {
    out << "@@ -" << hunk.a + old.line - 1 << "," << hunk.b << " +" << hunk.c + now.line - 1 << ","
        << hunk.d << " @@\n";
    writeLines(out, hunk.common[0]);
    writeLines(out, hunk.change);
    writeLines(out, hunk.common[1]);
  }
  return std::move(out).str();
}

}  // namespace brenn::configuration
