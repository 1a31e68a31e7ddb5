// The JSON writer's texts, digests and buffer; the lane writers are inlined into the one call
// that writes a text.
#include "platform/json_writer.h"

#include "platform/unit_lanes.h"
#include "platform/utf8_encoder.h"

namespace platform {
namespace {

// What stands for each byte inside a JSON string after a backslash: 0 where the byte stands as
// itself, 'u' where it is written as \u00XX.
constexpr std::array<char, 256> kEscapes = [] {
  std::array<char, 256> escapes{};
  for (int byte = 0; byte < 0x20; ++byte)
    escapes[byte] = 'u';
  escapes['"'] = '"';
  escapes['\\'] = '\\';
  return escapes;
}();

// The most bytes one unit of text takes in a JSON string: the \u00XX form of a control character.
constexpr size_t kEscapedBytesPerUnit = 6;
static_assert(kEscapedBytesPerUnit >= kUtf8BytesPerUnit);

char* writeEscape(char* out, char byte, char escape) {
  out[0] = '\\';
  out[1] = escape;
  if (escape != 'u')
    return out + 2;
  constexpr char kDigits[] = "0123456789abcdef";
  out[2] = '0';
  out[3] = '0';
  out[4] = kDigits[(byte >> 4) & 0xF];
  out[5] = kDigits[byte & 0xF];
  return out + 6;
}

// Writes `byte` as it stands in a JSON string and returns the position after it.
char* writeStringByte(char* out, char byte) {
  const char escape = kEscapes[static_cast<unsigned char>(byte)];
  if (escape == 0) {
    *out = byte;
    return out + 1;
  }
  return writeEscape(out, byte, escape);
}

char* writeStringPiece(std::string_view utf8, char* out) {
  for (char byte : utf8)
    out = writeStringByte(out, byte);
  return out;
}

char* writeStringUnits(TextView text, char* out) {
  return encodeUtf8(text, out, [](char* at, char byte) { return writeStringByte(at, byte); });
}

// Eight units at a time, one a 16-bit lane of a vector, where the first lanes are ASCII that
// stands as itself or units that take two bytes (Cyrillic does): the kind of every lane is told at
// once, and a run of one kind is written with a few vector operations.
#pragma GCC diagnostic ignored "-Wpsabi"
using ByteLanes = uint8_t __attribute__((vector_size(8)));

LaneMask plainAsciiLanes(UnitLanes units) {
  return (units - 0x20 < 0x60) & (units != '"') & (units != '\\');
}

LaneMask twoByteLanes(UnitLanes units) { return units - 0x80 < 0x780; }

// Writes every lane as its byte; the caller keeps as many as it takes.
void writeAsciiLanes(UnitLanes units, char* out) {
  const ByteLanes bytes = __builtin_convertvector(units, ByteLanes);
  std::memcpy(out, &bytes, sizeof bytes);
}

// Writes every lane as its lead byte 110xxxxx and then its trail byte 10xxxxxx.
void writeTwoByteLanes(UnitLanes units, char* out) {
  const UnitLanes bytes = ((units >> 6) | 0xC0) | (((units & 0x3F) | 0x80) << 8);
  std::memcpy(out, &bytes, sizeof bytes);
}

// The `count` units at `in`, 4 <= count < kLaneCount, in the first lanes and zeros, which are of
// neither kind, in the others; read as two halves that may overlap, so nothing past them is read.
UnitLanes lanesOfFew(const char16_t* in, size_t count) {
  uint64_t halves[2];
  std::memcpy(&halves[0], in, sizeof halves[0]);
  std::memcpy(&halves[1], in + count - 4, sizeof halves[1]);
  // The second half's units that the first one holds too go; two shifts, as one by 64 would not
  // do it.
  halves[1] = (halves[1] >> (16 * (kLaneCount - 1 - count))) >> 16;
  UnitLanes units;
  std::memcpy(&units, halves, sizeof units);
  return units;
}

// Writes the unit at `in`, or the surrogate pair starting there, and moves `in` past it. ASCII
// and two-byte units are written here rather than through the encoder's loop for one unit, which
// cost 1.5% more instructions over the whole report.
[[gnu::always_inline]] inline char* writeOneUnit(const char16_t*& in, const char16_t* end,
                                                 char* out) {
  const char16_t unit = *in;
  if (unit < 0x80) {
    ++in;
    return writeStringByte(out, static_cast<char>(unit));
  }
  if (unit < 0x800) {
    ++in;
    out[0] = static_cast<char>(0xC0 | (unit >> 6));
    out[1] = static_cast<char>(0x80 | (unit & 0x3F));
    return out + 2;
  }
  const size_t count = unit >= 0xD800 && unit <= 0xDBFF && end - in > 1 ? 2 : 1;
  out = writeStringUnits(TextView(in, count), out);
  in += count;
  return out;
}

// Writes the first lanes of `units`, the units at `in`, that are plain ASCII, or else those that
// are two-byte units, and moves past them; false when there are none of either. Called as a
// function, with `in` and `out` in memory, it cost a tenth more instructions over a report.
[[gnu::always_inline]] inline bool writeLeadingRun(UnitLanes units, const char16_t*& in,
                                                   char*& out) {
  if (const size_t ascii = leadingLanes(plainAsciiLanes(units))) {
    writeAsciiLanes(units, out);
    out += ascii;
    in += ascii;
    return true;
  }
  if (const size_t twoByte = leadingLanes(twoByteLanes(units))) {
    writeTwoByteLanes(units, out);
    out += 2 * twoByte;
    in += twoByte;
    return true;
  }
  return false;
}

// The lane writers write up to two bytes a lane for all eight lanes, within the room made for
// the units left, four at least. Inlined into the writer's text call, which spares a call for
// each of the report's many short texts.
[[gnu::always_inline]] inline char* writeStringPiece(TextView text, char* out) {
  static_assert(2 * kLaneCount <= kLaneCount * kEscapedBytesPerUnit);
  const char16_t* in = text.data();
  const char16_t* const end = in + text.size();
  while (static_cast<size_t>(end - in) >= kLaneCount) {
    if (!writeLeadingRun(lanesAt(in), in, out))
      out = writeOneUnit(in, end, out);
  }
  // Four to seven units left, as in many names: their lanes, and zeros after them.
  if (static_cast<size_t>(end - in) >= 4)
    writeLeadingRun(lanesOfFew(in, static_cast<size_t>(end - in)), in, out);
  while (in != end)
    out = writeOneUnit(in, end, out);
  return out;
}

// A digest's text: 36 units, read as the groups of eight starting at these, the last two
// overlapping.
constexpr size_t kDigestUnits = 36;
constexpr std::array<size_t, 5> kDigestGroups = {0, 8, 16, 24, kDigestUnits - kLaneCount};

// Whether all the units of a digest's text are plain ASCII.
bool isPlainAscii(TextView digest) {
  LaneMask all = ~LaneMask();
  for (size_t at : kDigestGroups)
    all &= plainAsciiLanes(lanesAt(digest.data() + at));
  return leadingLanes(all) == kLaneCount;
}

// A piece of a long text must not end between the two units of a surrogate pair.
bool endsInPair(std::string_view) { return false; }
bool endsInPair(TextView text) { return text.back() >= 0xD800 && text.back() <= 0xDBFF; }

// A longer text is written in pieces of this many units, so that its bytes never need more than
// the writer's buffer can hold before it is handed over.
constexpr size_t kPieceUnits = 8 << 10;

}  // namespace

void JsonWriter::digest(TextView text) {
  if (text.size() != kDigestUnits || !isPlainAscii(text)) {
    string(text);
    return;
  }
  reserve(kDigestUnits + 3);
  char* out = separated();
  *out++ = '"';
  for (size_t at : kDigestGroups)
    writeAsciiLanes(lanesAt(text.data() + at), out + at);
  out[kDigestUnits] = '"';
  cursor_ = out + kDigestUnits + 1;
  comma_ = true;
}

// Each piece makes its own room, and one byte more for the closing quote.
template <class Char>
void JsonWriter::longString(std::basic_string_view<Char> text) {
  for (size_t at = 0; at < text.size();) {
    std::basic_string_view<Char> piece = text.substr(at, kPieceUnits);
    if (at + piece.size() < text.size() && endsInPair(piece))
      piece.remove_suffix(1);
    reserve(piece.size() * kEscapedBytesPerUnit + 1);
    cursor_ = writeStringPiece(piece, cursor_);
    at += piece.size();
  }
}

template <class Char>
void JsonWriter::string(std::basic_string_view<Char> text) {
  static_assert(kPieceUnits * kEscapedBytesPerUnit + 3 <= kFlushBytes);
  // The separator, both quotes and a text of one piece, which is most texts.
  reserve(std::min(text.size(), kPieceUnits) * kEscapedBytesPerUnit + 3);
  char* out = separated();
  *out++ = '"';
  if (text.size() <= kPieceUnits) {
    out = writeStringPiece(text, out);
  } else {
    cursor_ = out;
    longString(text);
    out = cursor_;
  }
  *out = '"';
  cursor_ = out + 1;
  comma_ = true;
}

template void JsonWriter::string(std::string_view text);
template void JsonWriter::string(TextView text);

void JsonWriter::makeRoom(size_t bytes) {
  size_t used = static_cast<size_t>(cursor_ - buffer_.get());
  if (used + bytes > kFlushBytes) {
    flush();
    used = 0;
  }
  if (used + bytes <= capacity_)
    return;
  capacity_ = std::max(used + bytes, std::min(2 * capacity_, kFlushBytes));
  std::unique_ptr<char[]> grown(new char[capacity_]);
  std::memcpy(grown.get(), buffer_.get(), used);
  buffer_ = std::move(grown);
  cursor_ = buffer_.get() + used;
  limit_ = buffer_.get() + capacity_;
}

}  // namespace platform
