// The two texts of a module a version diff compares apart, both free of layout: its code without
// comments and region lines, and its comments and region lines alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "analyzer/digest.h"
#include "platform/text.h"

namespace brenn {

class Lexer;

/// The code text holds every other lexem as LayoutFreeText does, except that the white space
/// before the "|" of a string's continuation line is left out; the comment text holds each line
/// of a comment and each region line without the blanks around it, followed by a line feed (also
/// the comments the lexer leaves out, before a compilation directive line). So
/// re-indenting a comment or a multi-line string changes neither, and a change of comments
/// changes only the comment text.
class CodeAndComments {
 public:
  explicit CodeAndComments(const Lexer& lexer);

  /// The code text of lexems first..last without lexem `skip` when it is one of them; the
  /// lexems outside the module are left out.
  JoinedStretch code(int32_t first, int32_t last, int32_t skip = -1) const;
  /// The comment text of lexems first..last.
  platform::TextView comments(int32_t first, int32_t last) const;

 private:
  static platform::TextView stretch(platform::TextView text, const std::vector<uint32_t>& starts,
                                    int32_t first, int32_t last);

  int32_t count_;
  // Written unit by unit into room for the most it can hold, a unit for each of the module and
  // one for each lexem; the room is not filled first.
  std::unique_ptr<char16_t[]> code_;
  size_t codeSize_ = 0;
  platform::Text comments_;
  /// Where each lexem's part of the texts starts, for every lexem and then the end.
  std::vector<uint32_t> codeStarts_;
  std::vector<uint32_t> commentStarts_;
};

/// True when the preprocessor line `line` (its text from "#") opens or closes a region, which
/// changes nothing the module does.
bool isRegionLine(platform::TextView line);

}  // namespace brenn
