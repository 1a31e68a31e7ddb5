// UTF-8, UTF-16 and Windows-1251 conversions written once for both targets.
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/utf8_decoder.h"
#include "platform/utf8_encoder.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
// The units utf8ToUtf16 decodes at a time: small enough to stay in the nearest cache.
constexpr size_t kDecodedChunk = 4096;
// A byte of a path that is not UTF-8 stands in the text as this plus the byte: lone low
// surrogates, which no valid UTF-8 decodes to.
constexpr char16_t kEscapedByte = 0xDC00;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Writes the code point at `unit` and returns the position after it: a four-byte sequence
// gives two units, so the output never outgrows one unit per byte.
char16_t* appendCodePoint(char16_t* unit, uint32_t cp) {
  if (cp < 0x10000) {
    *unit++ = static_cast<char16_t>(cp);
    return unit;
  }
  cp -= 0x10000;
  *unit++ = static_cast<char16_t>(0xD800 + (cp >> 10));
  *unit++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  return unit;
}

// Length of the well-formed sequence that starts with `lead`, and the bounds its
// second byte must respect (they rule out overlong forms, surrogates and values past U+10FFFF).
struct SequenceShape {
  int length;
  unsigned char secondMin;
  unsigned char secondMax;
};

SequenceShape shapeOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return {2, 0x80, 0xBF};
  if (lead == 0xE0)
    return {3, 0xA0, 0xBF};
  if (lead == 0xED)
    return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF)
    return {3, 0x80, 0xBF};
  if (lead == 0xF0)
    return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3)
    return {4, 0x80, 0xBF};
  if (lead == 0xF4)
    return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// Cyrillic and punctuation of Windows-1251 at bytes 0x80-0xBF; 0 marks the one unused byte.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

bool toCp1251(char16_t unit, char& byte) {
  if (unit < 0x80) {
    byte = static_cast<char>(unit);
    return true;
  }
  if (unit >= 0x0410 && unit <= 0x044F) {
    byte = static_cast<char>(0xC0 + (unit - 0x0410));
    return true;
  }
  for (size_t i = 0; i < kCp1251High.size(); ++i) {
    if (kCp1251High[i] == unit && unit != 0) {
      byte = static_cast<char>(0x80 + i);
      return true;
    }
  }
  return false;
}

}  // namespace

size_t decodeUtf8Sequence(const unsigned char* in, const unsigned char* end, char16_t*& out) {
  const unsigned char lead = in[0];
  if (lead < 0x80) {
    *out++ = lead;
    return 1;
  }
  const SequenceShape shape = shapeOf(lead);
  if (shape.length == 0) {
    *out++ = kReplacement;
    return 1;
  }
  // Consume the longest valid prefix; an incomplete sequence is one replacement character.
  uint32_t cp = lead & (0xFF >> (shape.length + 1));
  int taken = 1;
  for (; taken < shape.length && in + taken < end; ++taken) {
    const unsigned char next = in[taken];
    const bool fits =
        taken == 1 ? next >= shape.secondMin && next <= shape.secondMax : isContinuation(next);
    if (!fits)
      break;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (taken == shape.length)
    out = appendCodePoint(out, cp);
  else
    *out++ = kReplacement;
  return static_cast<size_t>(taken);
}

Text utf8ToUtf16(std::string_view bytes) {
  // The units go through a small buffer into room reserved for one unit per byte, the most
  // there can be: a text sized at once would be filled with zeros first, and a large one spends
  // more on that than on decoding, above all in fresh pages, while reserved room that the text
  // leaves unused is never touched.
  Text out;
  out.reserve(bytes.size());
  std::array<char16_t, kDecodedChunk> buffer;
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    // A sequence begun before `stop` ends at most three bytes after it, and no byte gives more
    // than one unit, so the chunk fits the buffer.
    const size_t stop = std::min(n, i + buffer.size() - 3);
    char16_t* const first = buffer.data();
    char16_t* unit = first;
    while (i < stop) {
      // ASCII and the two-byte sequences of Cyrillic text directly; everything else through the
      // general rules of decodeUtf8Sequence. (Testing eight bytes at once for ASCII loses more to
      // mispredicted branches on mixed text than it gains on long runs.)
      const unsigned char lead = in[i];
      if (lead < 0x80) {
        *unit++ = lead;
        ++i;
        continue;
      }
      if (lead >= 0xC2 && lead <= 0xDF && i + 1 < n && isContinuation(in[i + 1])) {
        *unit++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (in[i + 1] & 0x3F));
        i += 2;
        continue;
      }
      i += decodeUtf8Sequence(in + i, in + n, unit);
    }
    out.append(first, static_cast<size_t>(unit - first));
  }
  return out;
}

std::string utf16ToUtf8(TextView text) {
  std::string out;
  appendUtf8(out, text);
  return out;
}

void appendUtf8(std::string& out, TextView text) {
  const size_t start = out.size();
  out.resize(start + text.size() * kUtf8BytesPerUnit);
  char* const first = out.data() + start;
  char* const last = encodeUtf8(text, first, [](char* at, char byte) {
    *at = byte;
    return at + 1;
  });
  out.resize(start + static_cast<size_t>(last - first));
}

Text pathFromBytes(std::string_view bytes) {
  Text path;
  // Valid sequences are decoded a run at a time, from `run` up to the next invalid byte.
  size_t run = 0;
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const SequenceShape shape = shapeOf(lead);
    size_t valid = lead < 0x80 ? 1 : 0;
    if (shape.length > 0 && i + shape.length <= bytes.size()) {
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      valid = second >= shape.secondMin && second <= shape.secondMax ? shape.length : 0;
      for (int k = 2; valid && k < shape.length; ++k)
        valid = isContinuation(static_cast<unsigned char>(bytes[i + k])) ? valid : 0;
    }
    if (valid == 0) {
      path += utf8ToUtf16(bytes.substr(run, i - run));
      path.push_back(static_cast<char16_t>(kEscapedByte | lead));
      run = ++i;
      continue;
    }
    i += valid;
  }
  if (run == 0)
    return utf8ToUtf16(bytes);
  path += utf8ToUtf16(bytes.substr(run));
  return path;
}

std::string pathToBytes(TextView path) {
  std::string bytes;
  size_t run = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const bool pair = path[i] >= 0xD800 && path[i] <= 0xDBFF && i + 1 < path.size() &&
                      path[i + 1] >= 0xDC00 && path[i + 1] <= 0xDFFF;
    if (pair) {
      ++i;
    } else if (path[i] >= kEscapedByte + 0x80 && path[i] <= kEscapedByte + 0xFF) {
      appendUtf8(bytes, path.substr(run, i - run));
      bytes.push_back(static_cast<char>(path[i] & 0xFF));
      run = i + 1;
    }
  }
  appendUtf8(bytes, path.substr(run));
  return bytes;
}

std::string utf16ToCp1251(TextView text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t unit : text) {
    char byte;
    if (toCp1251(unit, byte))
      out.push_back(byte);
  }
  return out;
}

bool cp1251ToUtf16(std::string_view bytes, Text& text) {
  text.clear();
  text.reserve(bytes.size());
  for (char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    const char16_t unit = code < 0x80    ? code
                          : code >= 0xC0 ? static_cast<char16_t>(0x0410 + (code - 0xC0))
                                         : kCp1251High[code - 0x80];
    if (unit == 0 && code != 0)
      return false;
    text.push_back(unit);
  }
  return true;
}

bool isUtf8(std::string_view bytes) {
  // The decoder turns every ill-formed sequence into U+FFFD: the text is well-formed when the
  // replacement characters it holds were written as such.
  size_t written = 0;
  for (size_t at = bytes.find("\xEF\xBF\xBD"); at != bytes.npos;
       at = bytes.find("\xEF\xBF\xBD", at + 3))
    ++written;
  const Text decoded = utf8ToUtf16(bytes);
  size_t replaced = 0;
  for (char16_t unit : decoded)
    replaced += unit == kReplacement;
  return replaced == written;
}

Text widen(std::string_view bytes) {
  Text out;
  out.reserve(bytes.size());
  for (char byte : bytes)
    out.push_back(static_cast<unsigned char>(byte));
  return out;
}

std::string printableText(std::string_view bytes) {
  auto plain = [](unsigned char byte) { return byte >= 0x20 && byte < 0x7F; };
  if (std::all_of(bytes.begin(), bytes.end(), plain))
    return std::string(bytes);
  const Text units = pathFromBytes(bytes);
  std::string out;
  auto escape = [&](const char* form, unsigned value) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, form, value);
    out += escaped;
  };
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    const bool pairedLow = i > 0 && units[i - 1] >= 0xD800 && units[i - 1] < 0xDC00;
    if (unit >= 0xDC80 && unit <= 0xDCFF && !pairedLow)
      escape("\\x%02x", unit - 0xDC00u);
    else if (unit == u'\n')
      out += "\\n";
    else if (unit == u'\r')
      out += "\\r";
    else if (unit == u'\t')
      out += "\\t";
    else if (unit < 0x20 || unit == 0x7F)
      escape("\\x%02x", unit);
    else if ((unit >= 0x80 && unit < 0xA0) || unit == 0x2028 || unit == 0x2029)
      escape("\\u%04x", unit);
    else if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size())
      appendUtf8(out, TextView(units).substr(i++, 2));
    else
      appendUtf8(out, TextView(&unit, 1));
  }
  return out;
}

std::string hexOfBytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

bool bytesOfHex(std::string_view hex, std::string& bytes) {
  auto digit = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  if (hex.size() % 2 != 0)
    return false;
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0)
      return false;
    bytes += static_cast<char>(high << 4 | low);
  }
  return true;
}

}  // namespace platform
