// UTF-16 encoded as UTF-8 straight into a buffer the caller has made room in, with a hook for
// the ASCII units so that a writer can escape them in the same pass.
#pragma once

#include <cstddef>

#include "platform/text.h"

namespace platform {

/// The most bytes encodeUtf8 writes for one unit of UTF-16 other than ASCII: a surrogate pair
/// takes four bytes for its two units, everything else at most three.
constexpr size_t kUtf8BytesPerUnit = 3;

/// Writes the UTF-8 form of `text` from `out` on and returns the position after it; a lone
/// surrogate is written as U+FFFD. Each ASCII unit goes through `writeAscii(out, byte)`, which
/// returns the position after what it wrote. The caller provides kUtf8BytesPerUnit bytes for
/// every unit, or what writeAscii needs where that is more.
template <class WriteAscii>
char* encodeUtf8(TextView text, char* out, WriteAscii writeAscii) {
  const char16_t* in = text.data();
  const char16_t* const end = in + text.size();
  while (in != end) {
    const char32_t unit = *in++;
    // The order of the tests is that of how often the units occur in modules: ASCII, then the
    // two-byte sequences, which hold Cyrillic.
    if (unit < 0x80) {
      out = writeAscii(out, static_cast<char>(unit));
      continue;
    }
    if (unit < 0x800) {
      out[0] = static_cast<char>(0xC0 | (unit >> 6));
      out[1] = static_cast<char>(0x80 | (unit & 0x3F));
      out += 2;
      continue;
    }
    char32_t cp = unit;
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      const bool pair = unit <= 0xDBFF && in != end && *in >= 0xDC00 && *in <= 0xDFFF;
      if (pair) {
        cp = 0x10000 + ((unit - 0xD800) << 10) + (*in++ - 0xDC00);
        out[0] = static_cast<char>(0xF0 | (cp >> 18));
        out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (cp & 0x3F));
        out += 4;
        continue;
      }
      cp = 0xFFFD;
    }
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    out += 3;
  }
  return out;
}

}  // namespace platform
