// JSON text: the few shapes the long answers are made of, each written with as few appends as it
// has parts; an answer of a hub is hundreds of thousands of them.
#include "lsp/json_text.h"

#include <charconv>
#include <cstring>

#include "platform/utf8_encoder.h"

namespace lsp {
namespace {

// The longest escape of one byte: \u00XX.
constexpr size_t kEscapeBytes = 6;

// Writes `byte` of a JSON string's content, escaped where it must be, and returns the position
// after it.
char* writeEscaped(char* out, char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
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

// A position's text is at most this long: {"line":N,"character":N} with two numbers of 11.
constexpr size_t kPositionBytes = 48;

// Writes the decimal digits of a number that is never negative, as the protocol's lines and
// columns are not.
char* writeNumber(char* out, int32_t number) {
  if (number >= 0 && number < 10) {
    *out = static_cast<char>('0' + number);
    return out + 1;
  }
  return std::to_chars(out, out + 11, number).ptr;
}

char* writePosition(char* out, const TextPlace& place, PositionEncoding encoding) {
  static constexpr std::string_view kLine = "{\"line\":";
  static constexpr std::string_view kCharacter = ",\"character\":";
  std::memcpy(out, kLine.data(), kLine.size());
  out = writeNumber(out + kLine.size(), place.line);
  std::memcpy(out, kCharacter.data(), kCharacter.size());
  out = writeNumber(out + kCharacter.size(), place.column(encoding));
  *out = '}';
  return out + 1;
}

// Writes a range into the room `out` has made for it at its end.
void writeRange(std::string& out, size_t at, const TextSpan& span, PositionEncoding encoding) {
  char* const first = out.data() + at;
  char* end = first;
  std::memcpy(end, "{\"start\":", 9);
  end = writePosition(end + 9, span.start, encoding);
  std::memcpy(end, ",\"end\":", 7);
  end = writePosition(end + 7, span.end, encoding);
  *end++ = '}';
  out.resize(at + static_cast<size_t>(end - first));
}

constexpr size_t kRangeBytes = 9 + kPositionBytes + 7 + kPositionBytes + 1;

}  // namespace

void appendEscaped(std::string& out, std::string_view text) {
  const size_t start = out.size();
  out.resize(start + text.size() * kEscapeBytes);
  char* const first = out.data() + start;
  char* end = first;
  for (const char c : text)
    end = writeEscaped(end, c);
  out.resize(start + static_cast<size_t>(end - first));
}

void appendEscaped(std::string& out, platform::TextView text) {
  const size_t start = out.size();
  out.resize(start + text.size() * kEscapeBytes);
  char* const first = out.data() + start;
  char* const end = platform::encodeUtf8(text, first, writeEscaped);
  out.resize(start + static_cast<size_t>(end - first));
}

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  appendEscaped(out, text);
  out += '"';
}

void appendNumber(std::string& out, int32_t number) {
  char digits[12];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, written.ptr);
}

void appendRange(std::string& out, const TextSpan& span, PositionEncoding encoding) {
  const size_t at = out.size();
  out.resize(at + kRangeBytes);
  writeRange(out, at, span, encoding);
}

void appendLocation(std::string& out, std::string_view uri, const TextSpan& span,
                    PositionEncoding encoding) {
  static constexpr std::string_view kUri = "{\"uri\":\"";
  static constexpr std::string_view kRange = "\",\"range\":";
  const size_t at = out.size();
  out.resize(at + kUri.size() + uri.size() + kRange.size() + kRangeBytes + 1);
  char* end = out.data() + at;
  std::memcpy(end, kUri.data(), kUri.size());
  end += kUri.size();
  std::memcpy(end, uri.data(), uri.size());
  end += uri.size();
  std::memcpy(end, kRange.data(), kRange.size());
  end += kRange.size();
  const size_t rangeAt = static_cast<size_t>(end - out.data());
  writeRange(out, rangeAt, span, encoding);
  out += '}';
}

}  // namespace lsp
