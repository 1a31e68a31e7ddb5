// The lexer: a line-driven scan into fixed-size lexems, each linked as it is appended.
#include "analyzer/lexer.h"

#include <algorithm>
#include <new>

#include "analyzer/char_classes.h"
#include "analyzer/debug_log.h"
#include "analyzer/first_unit_lengths.h"
#include "analyzer/language_tables.h"
#include "analyzer/module_text.h"
#include "analyzer/unit_search.h"
#include "platform/format.h"

namespace brenn {

// Lexems are the bulk of a parse's memory: keep the record at five 32-bit fields.
static_assert(sizeof(Lexem) == 20, "Lexem must stay 20 bytes");

namespace {

constexpr char16_t kUnexpectedCharMessage[] =
    u"В строке %d непредусмотренный символ как разделитель: '%c' (%d)";
constexpr char16_t kOpenStringMessage[] = u"Незавершенная строка в конце файла";
constexpr char16_t kUnexpectedBracketMessage[] =
    u"В строке %d непредвиденное появление символа: '%c'";
constexpr char16_t kUnclosedBracketMessage[] = u"В конце файла не найдена закрывающая скобка";

// Realistic modules hold about one lexem per six units; reserving that much avoids most
// regrowth without holding much more than the list needs.
constexpr size_t kUnitsPerLexemEstimate = 6;
// The dump indents deeper lexems no further: one tab per level would make the log of deeply
// nested brackets grow with the square of the module's size.
constexpr int32_t kMaxDumpIndent = 64;

// The capacity for a full list of `count` lexems found in the first `scanned` of `total` units:
// what the rest of the text holds at the same density, an eighth more, and a quarter more than
// now at least, so that one regrowth is usually the last and all the copying stays linear.
size_t grownCapacity(size_t count, size_t scanned, size_t total) {
  // In 64 bits, since the product overflows a 32-bit size; a lexem takes at least one unit, so
  // the quotient stays below the text's size.
  const auto expected = static_cast<size_t>(uint64_t{count} * total / std::max<size_t>(scanned, 1));
  return std::max(expected + expected / 8, count + count / 4) + 16;
}

// The column of `offset`, counting on from `from` at column `column`; the second unit of a
// surrogate pair does not count.
int32_t columnAfter(TextView text, int32_t from, int32_t offset, int32_t column) {
  for (int32_t p = from; p < offset; ++p) {
    if (text[p] < 0xDC00 || text[p] > 0xDFFF)
      ++column;
  }
  return column;
}

// Moves `depth` past the delimiter `c` and gives the depth the delimiter stands at: an opening
// bracket at the depth outside it, a closing one at the depth it returns to, a comma one level
// out, as the bracket of its list does; -1 for a closing bracket at depth 0.
inline int32_t levelOf(char16_t c, int32_t& depth) {
  switch (c) {
  case u'(':
  case u'[':
    return depth++;
  case u')':
  case u']':
    return depth > 0 ? --depth : -1;
  case u',':
    return depth > 0 ? depth - 1 : 0;
  default:
    return depth;
  }
}

// The scan of one module, line by line, with its state carried from line to line. Each lexem
// is linked as it is appended: a stack holds, per depth, the last lexem still waiting for its
// link, and a shallower lexem drops the deeper ones, which keep -1.
class Scanner {
 public:
  // The unit after `text` must be a zero unit, as it is after the text of a ModuleText: it
  // ends every run of the scan without a bound check.
  Scanner(TextView text, std::vector<Lexem>& lexems, std::vector<int32_t>& preprocessorLines,
          std::vector<int32_t>& stringLiterals, std::vector<int32_t>& definitionCandidates,
          size_t& requested, platform::ErrorText& error)
      : units_(text.data()),
        size_(static_cast<int32_t>(text.size())),
        lexems_(lexems),
        preprocessorLines_(preprocessorLines),
        stringLiterals_(stringLiterals),
        definitionCandidates_(definitionCandidates),
        definitionWords_(LanguageTables::shared().definitionWords()),
        requested_(requested),
        error_(error) {}

  bool scan();
  // The first closing bracket without an opening one, or -1.
  int32_t strayBracket() const { return strayBracket_; }
  // True when some bracket was never closed.
  bool bracketsOpen() const { return depth_ > 0; }

 private:
  enum class State { Idle, InString, InCommentRun };

  // Scans the line from `begin`; `next` becomes the first position of the next line.
  bool scanLine(int32_t line, int32_t begin, int32_t& next);
  bool scanCharacters(int32_t line, int32_t first, int32_t& next);
  // Goes on with the string the scan is inside from `p`: true with `p` at its closing quote
  // once it is appended, false with `next` set when its line ends first.
  bool scanString(int32_t& p, int32_t& next);
  // The position after the line feed that ends the line holding `from`, or the end of the text.
  int32_t lineEnd(int32_t from) const {
    const size_t lineFeed = findUnit(TextView(units_, size_), static_cast<size_t>(from), u'\n');
    return lineFeed == TextView::npos ? size_ : static_cast<int32_t>(lineFeed) + 1;
  }
  // Forced inline: the compiler keeps it out of line for its many callers, and the call would
  // cost as much as the record it writes.
  [[gnu::always_inline]] void append(LexemKind kind, int32_t begin, int32_t end, int32_t line,
                                     int32_t level, uint8_t firstSlot = 0, char delimiter = 0) {
    if (lexems_.size() == lexems_.capacity())
      grow(end);
    // Field by field in place: a record built aside and copied in would be read back wider
    // than it was written, which stalls the processor on every lexem.
    Lexem& lexem = lexems_.emplace_back();
    lexem.kind = kind;
    lexem.begin = begin;
    lexem.end = end;
    lexem.line = line;
    lexem.firstSlot = firstSlot;
    lexem.delimiter = delimiter;
    link(level);
  }
  void appendDelimiter(char16_t c, int32_t at, int32_t line) {
    int32_t level = levelOf(c, depth_);
    if (level < 0) {
      if (strayBracket_ < 0)
        strayBracket_ = static_cast<int32_t>(lexems_.size());
      level = 0;
    }
    // Every delimiter is ASCII (isDelimiterChar), so its character fits in a byte.
    append(LexemKind::Delimiter, at, at + 1, line, level, 0, static_cast<char>(c));
  }
  // Makes room for the rest of the lexems, as many as the `scanned` units so far promise.
  void grow(int32_t scanned) {
    requested_ = grownCapacity(lexems_.size(), scanned, size_);
    lexems_.reserve(requested_);
  }
  // The same for the lexems that are no word or delimiter, and far fewer, with the indexes of
  // the preprocessor lines and strings: out of line, so that the word and delimiter paths keep
  // theirs inline.
  void appendOther(LexemKind kind, int32_t begin, int32_t end, int32_t line);
  // Appends the string or comment run the scan was inside and leaves it.
  void appendPending(LexemKind kind, int32_t begin, int32_t end, int32_t line) {
    appendOther(kind, begin, end, line);
    state_ = State::Idle;
  }
  // Links the lexem just appended at depth `level`. The levels from `levels_` on are gone; a
  // lexem is at most one level deeper than the one before it, so at most that one level is
  // entered afresh, waiting for nothing yet.
  void link(int32_t level) {
    const auto at = static_cast<size_t>(level);
    if (at == levels_) {
      if (waiting_.size() == at)
        waiting_.push_back(-1);
      else
        waiting_[at] = -1;
    }
    levels_ = at + 1;
    const auto index = static_cast<int32_t>(lexems_.size()) - 1;
    if (waiting_[at] >= 0)
      lexems_[waiting_[at]].nextAtDepth = index;
    waiting_[at] = index;
  }

  const char16_t* units_;
  int32_t size_;
  std::vector<Lexem>& lexems_;
  std::vector<int32_t>& preprocessorLines_;
  std::vector<int32_t>& stringLiterals_;
  std::vector<int32_t>& definitionCandidates_;
  const FirstUnitLengths& definitionWords_;
  // The capacity last asked for, for the message when it cannot be had.
  size_t& requested_;
  platform::ErrorText& error_;
  State state_ = State::Idle;
  int32_t tokenStart_ = 0;
  int32_t commentRunLine_ = 0;
  int32_t stringLine_ = 0;
  int32_t depth_ = 0;
  int32_t strayBracket_ = -1;
  std::vector<int32_t> waiting_;
  size_t levels_ = 0;
};

[[gnu::noinline]] void Scanner::appendOther(LexemKind kind, int32_t begin, int32_t end,
                                            int32_t line) {
  const auto index = static_cast<int32_t>(lexems_.size());
  if (kind == LexemKind::PreprocessorLine)
    preprocessorLines_.push_back(index);
  else if (kind == LexemKind::StringLiteral)
    stringLiterals_.push_back(index);
  else if (kind == LexemKind::Directive82Line && depth_ == 0)
    definitionCandidates_.push_back(index);
  append(kind, begin, end, line, depth_);
}

bool Scanner::scan() {
  int32_t line = 0;
  for (int32_t begin = 0; begin < size_;) {
    if (!scanLine(++line, begin, begin))
      return false;
  }
  if (state_ == State::InString) {
    return error_.failAt(positionIn(TextView(units_, size_), tokenStart_, stringLine_),
                         kOpenStringMessage);
  }
  if (state_ == State::InCommentRun)
    appendPending(LexemKind::Comment, tokenStart_, size_, commentRunLine_);
  return true;
}

bool Scanner::scanLine(int32_t line, int32_t begin, int32_t& next) {
  int32_t first = begin;
  while (units_[first] == u' ' || units_[first] == u'\t' || units_[first] == u'\r')
    ++first;
  if (first == size_ || units_[first] == u'\n') {
    next = first == size_ ? size_ : first + 1;
    if (state_ == State::InCommentRun)
      appendPending(LexemKind::Comment, tokenStart_, begin, commentRunLine_);
    return true;
  }
  const char16_t c = units_[first];
  if (c == u'#' || c == u'&') {
    // A directive line ends whatever was pending: a comment run is dropped, a string abandoned.
    next = lineEnd(first);
    appendOther(c == u'#' ? LexemKind::PreprocessorLine : LexemKind::Directive82Line, first, next,
                line);
    state_ = State::Idle;
    return true;
  }
  if (c == u'/' && units_[first + 1] == u'/') {
    if (state_ == State::Idle) {
      state_ = State::InCommentRun;
      tokenStart_ = begin;
      commentRunLine_ = line;
    }
    next = lineEnd(first + 2);
    return true;
  }
  if (state_ == State::InCommentRun)
    appendPending(LexemKind::Comment, tokenStart_, begin, commentRunLine_);
  return scanCharacters(line, first, next);
}

bool Scanner::scanCharacters(int32_t line, int32_t first, int32_t& next) {
  int32_t p = first;
  if (state_ == State::InString) {
    if (!scanString(p, next))
      return true;
    ++p;
  }
  for (;; ++p) {
    const char16_t c = units_[p];
    const CharClass kind = classOf(c);
    if (kind == CharClass::Identifier) {
      const int32_t start = p;
      const char16_t* unit = units_ + p + 1;
      while (classOf(*unit) == CharClass::Identifier)
        ++unit;
      p = static_cast<int32_t>(unit - units_) - 1;
      const auto slot = static_cast<uint8_t>(FirstUnitLengths::slotOf(TextView(units_ + start, 1)));
      append(LexemKind::Word, start, p + 1, line, depth_, slot);
      // Few words pass the first test, which therefore comes first.
      if (definitionWords_.admits(slot, p + 1 - start) && depth_ == 0)
        definitionCandidates_.push_back(static_cast<int32_t>(lexems_.size()) - 1);
    } else if (kind == CharClass::Quote) {
      state_ = State::InString;
      tokenStart_ = p;
      stringLine_ = line;
      ++p;
      if (!scanString(p, next))
        return true;
    } else if (kind == CharClass::WhiteSpace) {
      if (c == u'\n') {
        next = p + 1;
        return true;
      }
    } else if (c == u'/' && units_[p + 1] == u'/') {
      next = lineEnd(p + 2);
      appendOther(LexemKind::Comment, p, next, line);
      return true;
    } else if (kind == CharClass::Delimiter) {
      appendDelimiter(c, p, line);
    } else if (p == size_) {
      next = size_;
      return true;
    } else {
      return error_.failAt(positionIn(TextView(units_, size_), p, line), kUnexpectedCharMessage,
                           line, c, static_cast<int32_t>(c));
    }
  }
}

bool Scanner::scanString(int32_t& p, int32_t& next) {
  for (;;) {
    // Nothing but a quote matters inside a string, and the line feed that ends its line.
    const size_t stop = findEither(TextView(units_, size_), static_cast<size_t>(p), u'"', u'\n');
    p = stop == TextView::npos ? size_ : static_cast<int32_t>(stop);
    if (units_[p] != u'"') {
      next = p < size_ ? p + 1 : size_;
      return false;
    }
    if (units_[p + 1] != u'"') {
      appendPending(LexemKind::StringLiteral, tokenStart_, p + 1, stringLine_);
      return true;
    }
    p += 2;
  }
}

}  // namespace

platform::TextPosition positionIn(TextView text, int32_t offset, int32_t line) {
  int32_t start = offset;
  while (start > 0 && text[start - 1] != u'\n')
    --start;
  return {line, columnAfter(text, start, offset, 1)};
}

bool Lexer::lex(const ModuleText& text) {
  text_ = text.text();
  sharedText_ = text.sharedText();
  lexems_.clear();
  preprocessorLines_.clear();
  stringLiterals_.clear();
  definitionCandidates_.clear();
  contextMasks_.clear();
  column_ = ColumnCursor();
  lineStart_ = LineStart();
  size_t requested = text_.size() / kUnitsPerLexemEstimate + 16;
  try {
    lexems_.reserve(requested);
    Scanner scanner(text_, lexems_, preprocessorLines_, stringLiterals_, definitionCandidates_,
                    requested, errorText_);
    if (!scanner.scan())
      return false;
    if (const Lexem* stray = lexemAt(scanner.strayBracket())) {
      return errorText_.failAt(positionOf(*stray), kUnexpectedBracketMessage, stray->line,
                               text_[stray->begin]);
    }
    if (scanner.bracketsOpen())
      return errorText_.fail(kUnclosedBracketMessage);
    return true;
  } catch (const std::bad_alloc&) {
    return platform::failAllocation(errorText_, static_cast<int64_t>(requested * sizeof(Lexem)));
  }
}

std::vector<int32_t> Lexer::depths() const {
  std::vector<int32_t> depths;
  depths.reserve(lexems_.size());
  int32_t depth = 0;
  for (const Lexem& lexem : lexems_) {
    // The list is complete, so no closing bracket is stray.
    depths.push_back(lexem.kind == LexemKind::Delimiter ? levelOf(text_[lexem.begin], depth)
                                                        : depth);
  }
  return depths;
}

int32_t Lexer::nextSignificantAfterComments(int32_t i, int32_t bound) const {
  bound = std::min(bound, count());
  for (int32_t j = std::max(i + 1, 0); j < bound; ++j) {
    if (lexems_[j].kind != LexemKind::Comment)
      return j;
  }
  return -1;
}

std::optional<Text> Lexer::textOfRange(int32_t from, int32_t to) const {
  const auto first = static_cast<uint32_t>(from);
  const auto last = std::min(static_cast<uint32_t>(to), static_cast<uint32_t>(count()) - 1);
  if (first > static_cast<uint32_t>(to) || count() == 0 || first > last)
    return std::nullopt;
  int32_t begin = -1;
  for (uint32_t i = first; i <= last && begin < 0; ++i) {
    if (lexems_[i].kind != LexemKind::Comment)
      begin = lexems_[i].begin;
  }
  if (begin < 0)
    return std::nullopt;
  uint32_t i = last;
  while (lexems_[i].kind == LexemKind::Comment)
    --i;
  return Text(text_.substr(begin, lexems_[i].end - begin));
}

int32_t Lexer::lineOf(int32_t i) const {
  const Lexem* lexem = lexemAt(i);
  return lexem ? lexem->line : 0;
}

platform::TextPosition Lexer::positionOf(int32_t i) const {
  const Lexem* lexem = lexemAt(i);
  return lexem ? positionOf(*lexem) : platform::TextPosition();
}

platform::TextPosition Lexer::positionOf(const Lexem& lexem) const {
  // Passes ask in text order, so a place later on the line last asked about counts on from
  // there: many warnings on one long line stay linear.
  if (lexem.line != column_.line || lexem.begin < column_.offset) {
    int32_t start = lexem.begin;
    while (start > 0 && text_[start - 1] != u'\n')
      --start;
    column_ = {lexem.line, start, 1};
  }
  column_.column = columnAfter(text_, column_.offset, lexem.begin, column_.column);
  column_.offset = lexem.begin;
  return {lexem.line, column_.column};
}

int32_t Lexer::unitColumnOf(int32_t i) const {
  const Lexem* lexem = lexemAt(i);
  if (!lexem)
    return 0;
  // Callers ask in text order: each line's start is looked for once however many lexems it has.
  if (lexem->line != lineStart_.line || lexem->begin < lineStart_.offset) {
    int32_t start = lexem->begin;
    while (start > 0 && text_[start - 1] != u'\n')
      --start;
    lineStart_ = {lexem->line, start};
  }
  return lexem->begin - lineStart_.offset + 1;
}

void Lexer::dump(DebugLog& log) const {
  const std::vector<int32_t> depthOf = depths();
  for (int32_t i = 0; i < count(); ++i) {
    const Lexem& lexem = lexems_[i];
    if (lexem.kind == LexemKind::Comment)
      continue;
    Text line = platform::formatText(
        u"\t%5d %5d %d %d %5d ",
        {lexem.line, i, static_cast<int32_t>(lexem.kind), depthOf[i], lexem.nextAtDepth});
    line.append(std::min(depthOf[i], kMaxDumpIndent), u'\t');
    for (char16_t c : textOf(lexem)) {
      if (c != u'\r')
        line.push_back(c);
    }
    line.push_back(u'\n');
    log.write(line);
  }
}

std::string Lexer::summary() const {
  static constexpr char kKindLetters[] = "SCWDPA";
  Text listing;
  for (const Lexem& lexem : lexems_) {
    if (!listing.empty())
      listing.push_back(u' ');
    listing.push_back(kKindLetters[static_cast<int>(lexem.kind)]);
    listing.push_back(u'[');
    for (char16_t c : textOf(lexem)) {
      if (c == u'\r' || c == u'\n')
        listing.append(c == u'\r' ? u"\\r" : u"\\n");
      else
        listing.push_back(c);
    }
    listing.push_back(u']');
  }
  return platform::utf16ToUtf8(listing);
}

}  // namespace brenn
