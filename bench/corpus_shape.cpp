// Prints the shape of a set of module files, in the terms the library's measurements use, so
// that a generated corpus can be set against them:
//   corpus_shape FILE...
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analyzer/lexer.h"
#include "analyzer/module_analyzer.h"
#include "analyzer/module_text.h"
#include "platform/text.h"

namespace {

// Each file named on the command line is read whole as bytes and handed to add, which folds its
// counts into the one Shape that main owns. Only sums are kept, except for byte sizes, which are
// stored one per file because the median and percentile need them sorted. The size is recorded
// before decoding, so a file that fails to decode or lex still counts as a module but adds nothing
// to the other sums. After the last file, main turns the sums into shares and prints one line.
struct Shape {
  std::vector<size_t> sizes;
  double units = 0;
  double cyrillic = 0;
  double commentUnits = 0;
  double stringUnits = 0;
  double lines = 0;
  double blankLines = 0;
  double definitions = 0;
};

// Shares of units stand for shares of bytes: the text is Cyrillic in about the same share inside
// comments and literals as outside.
void add(const std::string& bytes, Shape& shape) {
  shape.sizes.push_back(bytes.size());
  brenn::ModuleText text;
  brenn::Lexer lexer;
  if (!text.decode(bytes) || !lexer.lex(text))
    return;
  const platform::TextView all = text.text();
  shape.units += all.size();
  for (char16_t unit : all)
    shape.cyrillic += unit >= 0x0400 && unit <= 0x04FF;
  for (const brenn::Lexem& lexem : lexer.lexems()) {
    if (lexem.kind == brenn::LexemKind::Comment)
      shape.commentUnits += lexem.end - lexem.begin;
    else if (lexem.kind == brenn::LexemKind::StringLiteral)
      shape.stringUnits += lexem.end - lexem.begin;
  }
  size_t lineStart = 0;
  // The loop runs one step past the last unit so that a final line without a newline is closed
  // too. That stretch counts only if it is not empty: "a\n\nb" gives three lines, one of them
  // blank, while "a\n" gives one.
  for (size_t i = 0; i <= all.size(); ++i) {
    if (i < all.size() && all[i] != u'\n')
      continue;
    const platform::TextView line = all.substr(lineStart, i - lineStart);
    shape.lines += i < all.size() || !line.empty();
    shape.blankLines += line.find_first_not_of(u" \t\r") == platform::TextView::npos &&
                        (i < all.size() || !line.empty());
    lineStart = i + 1;
  }
  brenn::ModuleAnalyzer analyzer;
  if (analyzer.parseBytes(u"", bytes, brenn::kAllContexts, false))
    shape.definitions += analyzer.model()->functions.size();
}

}  // namespace

int main(int argc, char** argv) {
  Shape shape;
  for (int i = 1; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    add(std::string(std::istreambuf_iterator<char>(file), {}), shape);
  }
  std::vector<size_t>& sizes = shape.sizes;
  if (sizes.empty())
    return 2;
  std::sort(sizes.begin(), sizes.end());
  double bytes = 0;
  for (size_t size : sizes)
    bytes += size;
  std::printf(
      "%zu modules, %.0f MB: median %.1f KB, 90th percentile %.0f KB, largest %.2f MB; "
      "comments %.1f%%, string literals %.1f%%, blank lines %.1f%%, Cyrillic %.1f%%, "
      "%.1f definitions per module\n",
      sizes.size(), bytes / 1048576, sizes[sizes.size() / 2] / 1024.0,
      sizes[sizes.size() * 9 / 10] / 1024.0, sizes.back() / 1048576.0,
      100 * shape.commentUnits / shape.units, 100 * shape.stringUnits / shape.units,
      100 * shape.blankLines / shape.lines, 100 * shape.cyrillic / shape.units,
      shape.definitions / sizes.size());
  return 0;
}
