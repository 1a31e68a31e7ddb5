// The lexer: a line-driven scan into fixed-size lexems, then one pass for depths and links.
#include "analyzer/lexer.h"

#include <algorithm>
#include <new>

#include "analyzer/char_classes.h"
#include "analyzer/debug_log.h"
#include "analyzer/module_text.h"
#include "platform/format.h"

namespace brenn {

// Lexems are the bulk of a parse's memory: keep the record at three words.
static_assert(sizeof(Lexem) == 24, "Lexem must stay 24 bytes");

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

// The scan of one module: its state is carried from line to line.
class Scanner {
 public:
  Scanner(TextView text, std::vector<Lexem>& lexems, size_t& requested, platform::ErrorText& error)
      : text_(text), lexems_(lexems), requested_(requested), error_(error) {}

  // Scans the lines `lines` delivers, from its current line on.
  bool scan(ModuleText& lines);

 private:
  enum class State { Idle, InString, InCommentRun };

  bool scanLine(int32_t line, int32_t begin, int32_t end);
  bool scanCharacters(int32_t line, int32_t first, int32_t end);
  void append(LexemKind kind, int32_t begin, int32_t end, int32_t line) {
    if (lexems_.size() == lexems_.capacity()) {
      requested_ = grownCapacity(lexems_.size(), end, text_.size());
      lexems_.reserve(requested_);
    }
    // Field by field in place: a record built aside and copied in would be read back wider
    // than it was written, which stalls the processor on every lexem.
    Lexem& lexem = lexems_.emplace_back();
    lexem.kind = kind;
    lexem.begin = begin;
    lexem.end = end;
    lexem.line = line;
  }
  // Appends the string or comment run the scan was inside and leaves it.
  void appendPending(LexemKind kind, int32_t begin, int32_t end, int32_t line) {
    append(kind, begin, end, line);
    state_ = State::Idle;
  }
  char16_t at(int32_t position) const {
    return position < static_cast<int32_t>(text_.size()) ? text_[position] : u'\0';
  }

  TextView text_;
  std::vector<Lexem>& lexems_;
  // The capacity last asked for, for the message when it cannot be had.
  size_t& requested_;
  platform::ErrorText& error_;
  State state_ = State::Idle;
  int32_t tokenStart_ = 0;
  int32_t commentRunLine_ = 0;
  int32_t stringLine_ = 0;
};

bool Scanner::scan(ModuleText& lines) {
  const auto size = static_cast<int32_t>(text_.size());
  while (lines.nextLine()) {
    if (!scanLine(lines.lineNumber(), lines.lineBegin(), lines.nextLineBegin()))
      return false;
  }
  if (state_ == State::InString)
    return error_.failAt(positionIn(text_, tokenStart_, stringLine_), kOpenStringMessage);
  if (state_ == State::InCommentRun)
    appendPending(LexemKind::Comment, tokenStart_, size, commentRunLine_);
  return true;
}

bool Scanner::scanLine(int32_t line, int32_t begin, int32_t end) {
  int32_t first = begin;
  while (first < end && isWhiteSpace(text_[first]))
    ++first;
  if (first == end) {
    if (state_ == State::InCommentRun)
      appendPending(LexemKind::Comment, tokenStart_, begin, commentRunLine_);
    return true;
  }
  const char16_t c = text_[first];
  if (c == u'#' || c == u'&') {
    // A directive line ends whatever was pending: a comment run is dropped, a string abandoned.
    append(c == u'#' ? LexemKind::PreprocessorLine : LexemKind::Directive82Line, first, end, line);
    state_ = State::Idle;
    return true;
  }
  if (c == u'/' && at(first + 1) == u'/') {
    if (state_ == State::Idle) {
      state_ = State::InCommentRun;
      tokenStart_ = begin;
      commentRunLine_ = line;
    }
    return true;
  }
  if (state_ == State::InCommentRun)
    appendPending(LexemKind::Comment, tokenStart_, begin, commentRunLine_);
  return scanCharacters(line, first, end);
}

bool Scanner::scanCharacters(int32_t line, int32_t first, int32_t end) {
  for (int32_t p = first; p < end; ++p) {
    if (state_ == State::InString) {
      // Nothing but a quote matters inside a string.
      while (p < end && text_[p] != u'"')
        ++p;
      if (p == end)
        return true;
      if (at(p + 1) == u'"')
        ++p;
      else
        appendPending(LexemKind::StringLiteral, tokenStart_, p + 1, stringLine_);
      continue;
    }
    const char16_t c = text_[p];
    const CharClass kind = classOf(c);
    if (kind == CharClass::Identifier) {
      const int32_t start = p;
      while (p + 1 < end && classOf(text_[p + 1]) == CharClass::Identifier)
        ++p;
      append(LexemKind::Word, start, p + 1, line);
    } else if (kind == CharClass::Quote) {
      state_ = State::InString;
      tokenStart_ = p;
      stringLine_ = line;
    } else if (kind == CharClass::WhiteSpace) {
      continue;
    } else if (c == u'/' && at(p + 1) == u'/') {
      append(LexemKind::Comment, p, end, line);
      return true;
    } else if (kind == CharClass::Delimiter) {
      append(LexemKind::Delimiter, p, p + 1, line);
    } else {
      return error_.failAt(positionIn(text_, p, line), kUnexpectedCharMessage, line, c,
                           static_cast<int32_t>(c));
    }
  }
  return true;
}

}  // namespace

platform::TextPosition positionIn(TextView text, int32_t offset, int32_t line) {
  int32_t start = offset;
  while (start > 0 && text[start - 1] != u'\n')
    --start;
  return {line, columnAfter(text, start, offset, 1)};
}

bool Lexer::lex(ModuleText& text) {
  text.restartLines();
  text_ = text.text();
  sharedText_ = text.sharedText();
  lexems_.clear();
  column_ = ColumnCursor();
  size_t requested = text_.size() / kUnitsPerLexemEstimate + 16;
  try {
    lexems_.reserve(requested);
    Scanner scanner(text_, lexems_, requested, errorText_);
    return scanner.scan(text) && linkDepths();
  } catch (const std::bad_alloc&) {
    return platform::failAllocation(errorText_, static_cast<int64_t>(requested * sizeof(Lexem)));
  }
}

// The link of a lexem is the next lexem of its depth with only deeper lexems between; a stack
// holds, per depth, the last lexem still waiting for its link, and a shallower lexem drops the
// deeper ones, which keep -1.
bool Lexer::linkDepths() {
  std::vector<int32_t> waiting;
  size_t levels = 0;
  int32_t depth = 0;
  for (int32_t i = 0; i < count(); ++i) {
    Lexem& lexem = lexems_[i];
    const char16_t c = lexem.kind == LexemKind::Delimiter ? text_[lexem.begin] : u'\0';
    if (c == u'(' || c == u'[') {
      lexem.depth = depth++;
    } else if (c == u')' || c == u']') {
      if (depth == 0)
        return errorText_.failAt(positionOf(i), kUnexpectedBracketMessage, lexem.line, c);
      lexem.depth = --depth;
    } else if (c == u',') {
      lexem.depth = depth > 0 ? depth - 1 : 0;
    } else {
      lexem.depth = depth;
    }
    // The levels from `levels` on are gone. A lexem is at most one level deeper than the one
    // before it, so at most that one level is entered afresh, waiting for nothing yet.
    const auto level = static_cast<size_t>(lexem.depth);
    if (level == levels) {
      if (waiting.size() == level)
        waiting.push_back(-1);
      else
        waiting[level] = -1;
    }
    levels = level + 1;
    if (waiting[level] >= 0)
      lexems_[waiting[level]].nextAtDepth = i;
    waiting[level] = i;
  }
  if (depth != 0)
    return errorText_.fail(kUnclosedBracketMessage);
  return true;
}

int32_t Lexer::nextSignificant(int32_t i, int32_t bound) const {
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

void Lexer::dump(DebugLog& log) const {
  for (int32_t i = 0; i < count(); ++i) {
    const Lexem& lexem = lexems_[i];
    if (lexem.kind == LexemKind::Comment)
      continue;
    Text line = platform::formatText(
        u"\t%5d %5d %d %d %5d ",
        {lexem.line, i, static_cast<int32_t>(lexem.kind), lexem.depth, lexem.nextAtDepth});
    line.append(std::min(lexem.depth, kMaxDumpIndent), u'\t');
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
