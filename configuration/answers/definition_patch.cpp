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

// A hunk as printed: where it starts on each side (numbered as in the module), how many lines it
// spans there, and its lines with their marks.
struct Hunk {
  long long oldStart, oldCount, newStart, newCount;
  std::string lines;
};

void addLines(const std::vector<DiffLine>& lines, std::string& out) {
  for (const DiffLine& line : lines) {
    out += line.second.type == dtl::SES_ADD ? '+' : line.second.type == dtl::SES_DELETE ? '-' : ' ';
    out += line.first;
    out += '\n';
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
  // The library cuts hunks whose contexts meet where they meet; one hunk holds them, as a
  // unified diff does.
  std::vector<Hunk> hunks;
  for (const auto& hunk : diff.getUniHunks()) {
    Hunk next{hunk.a + old.line - 1, hunk.b, hunk.c + now.line - 1, hunk.d, {}};
    addLines(hunk.common[0], next.lines);
    addLines(hunk.change, next.lines);
    addLines(hunk.common[1], next.lines);
    Hunk* last = hunks.empty() ? nullptr : &hunks.back();
    if (last && last->oldStart + last->oldCount == next.oldStart) {
      last->oldCount = next.oldStart + next.oldCount - last->oldStart;
      last->newCount = next.newStart + next.newCount - last->newStart;
      last->lines += next.lines;
    } else {
      hunks.push_back(std::move(next));
    }
  }
  std::ostringstream out;
  for (const Hunk& hunk : hunks)
    out << "@@ -" << hunk.oldStart << "," << hunk.oldCount << " +" << hunk.newStart << ","
        << hunk.newCount << " @@\n"
        << hunk.lines;
  return std::move(out).str();
}

}  // namespace brenn::configuration
