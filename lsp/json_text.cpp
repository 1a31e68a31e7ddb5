// JSON text: the few shapes the long answers are made of, each written into room made once for
// all its parts; an answer of a hub is hundreds of thousands of them.
#include "lsp/json_text.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/utf8_encoder.h"

namespace lsp {
namespace {

// The longest escape of one byte: \u00XX.
constexpr size_t kEscapeBytes = 6;
// The most a number takes: a sign and ten digits.
constexpr size_t kNumberBytes = 11;
constexpr std::string_view kLine = "{\"line\":";
constexpr std::string_view kCharacter = ",\"character\":";
constexpr std::string_view kStart = "{\"start\":";
constexpr std::string_view kEnd = ",\"end\":";
// The most one position takes: 8 + 13 bytes of keys, two numbers of 11 and the closing brace, 44
// in all. A range is then at most 9 + 7 + 2 * 44 + 1 = 105. The writers below check no bounds, so
// a changed key or number format must stay within these sums.
constexpr size_t kPositionBytes = kLine.size() + kCharacter.size() + 2 * kNumberBytes + 1;
constexpr size_t kRangeBytes = kStart.size() + kEnd.size() + 2 * kPositionBytes + 1;
constexpr std::string_view kUri = "{\"uri\":\"";
constexpr std::string_view kRangeKey = "\",\"range\":";

// "00" to "99".
constexpr std::array<std::array<char, 2>, 100> kDecimalPairs = [] {
  std::array<std::array<char, 2>, 100> pairs{};
  for (size_t i = 0; i < pairs.size(); ++i)
    pairs[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
  return pairs;
}();

char* writeText(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Writes `byte` of a string's content, escaped where it must be, and returns the position after.
char* writeEscaped(char* out, char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Unsigned, because where char is signed a UTF-8 byte from 0x80 up would be negative, pass the
  // `< 0x20` test and index kHex out of range.
  const auto code = static_cast<unsigned char>(byte);
  if (byte == '"' || byte == '\\') {
    out[0] = '\\';
    out[1] = byte;
    return out + 2;
  }
  if (code < 0x20) {
    std::memcpy(out, "\\u00", 4);
    out[4] = kHex[code >> 4];
    out[5] = kHex[code & 15];
    return out + kEscapeBytes;
  }
  *out = byte;
  return out + 1;
}

// The protocol's lines and columns mostly have one to four digits.
char* writeNumber(char* out, int32_t number) {
  // A negative number turns into a huge unsigned one, misses every short branch and reaches
  // to_chars, which gets the signed value and writes the sign.
  const auto digits = static_cast<uint32_t>(number);
  if (digits < 10) {
    *out = static_cast<char>('0' + digits);
    return out + 1;
  }
  if (digits < 100)
    return writeText(out, {kDecimalPairs[digits].data(), 2});
  // 1234 is written as the pairs 12 and 34. Three digits are left to to_chars, since 123 in pairs
  // would come out as 0123.
  if (digits < 10000 && digits >= 1000) {
    out = writeText(out, {kDecimalPairs[digits / 100].data(), 2});
    return writeText(out, {kDecimalPairs[digits % 100].data(), 2});
  }
  return std::to_chars(out, out + kNumberBytes, number).ptr;
}

char* writePosition(char* out, const TextPlace& place, PositionEncoding encoding) {
  out = writeNumber(writeText(out, kLine), place.line);
  out = writeNumber(writeText(out, kCharacter), place.column(encoding));
  *out = '}';
  return out + 1;
}

char* writeRange(char* out, const TextSpan& span, PositionEncoding encoding) {
  out = writePosition(writeText(out, kStart), span.start, encoding);
  out = writePosition(writeText(out, kEnd), span.end, encoding);
  *out = '}';
  return out + 1;
}

}  // namespace

// The size itself grows, not just the capacity, because the writers store through raw pointers
// into `out_`; `used_` marks where the real text ends. At least doubling keeps the copying linear
// over many parts. Growing may move the buffer, so each method asks for its worst case once,
// before it writes.
void JsonText::grow(size_t bytes) {
  out_.resize(std::max({out_.size() * 2, used_ + bytes, size_t{4096}}));
}

JsonText& JsonText::escaped(std::string_view text) {
  char* const first = room(text.size() * kEscapeBytes);
  char* end = first;
  for (const char c : text)
    end = writeEscaped(end, c);
  used_ += static_cast<size_t>(end - first);
  return *this;
}

// Six bytes for each UTF-16 unit are enough: a unit gives at most three bytes of UTF-8, and only
// one-byte characters are escaped.
JsonText& JsonText::escaped(platform::TextView text) {
  char* const first = room(text.size() * kEscapeBytes);
  char* const end = platform::encodeUtf8(
      text, first, [](char* out, char byte) { return writeEscaped(out, byte); });
  used_ += static_cast<size_t>(end - first);
  return *this;
}

JsonText& JsonText::number(int32_t number) {
  char* const first = room(kNumberBytes);
  used_ += static_cast<size_t>(writeNumber(first, number) - first);
  return *this;
}

JsonText& JsonText::range(const TextSpan& span, PositionEncoding encoding) {
  char* const first = room(kRangeBytes);
  used_ += static_cast<size_t>(writeRange(first, span, encoding) - first);
  return *this;
}

// `uri` is copied without escaping, so it must hold no quote, backslash or control byte; fileUri
// percent-encodes all of these.
JsonText& JsonText::location(std::string_view uri, const TextSpan& span,
                             PositionEncoding encoding) {
  char* const first = room(kUri.size() + uri.size() + kRangeKey.size() + kRangeBytes + 1);
  char* end = writeText(writeText(writeText(first, kUri), uri), kRangeKey);
  end = writeRange(end, span, encoding);
  *end = '}';
  used_ += static_cast<size_t>(end + 1 - first);
  return *this;
}

void appendJsonString(std::string& out, std::string_view text) { JsonText(out).string(text); }

void appendEscaped(std::string& out, std::string_view text) { JsonText(out).escaped(text); }

void appendEscaped(std::string& out, platform::TextView text) { JsonText(out).escaped(text); }

void appendNumber(std::string& out, int32_t number) { JsonText(out).number(number); }

}  // namespace lsp
