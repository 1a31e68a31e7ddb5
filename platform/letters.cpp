// Case mapping and letter classes over the scripts module texts are written in.
#include "platform/letters.h"

#include <cstdint>
#include <iterator>

namespace platform {

namespace {

// How the units of one range map to their capitals.
enum class Casing : uint8_t {
  // capital = unit + shift
  Shift,
  // Capital on the even unit, small letter on the odd one after it.
  EvenCapital,
  // Capital on the odd unit, small letter on the even one after it.
  OddCapital,
};

struct CasedRange {
  char16_t first;
  char16_t last;
  Casing casing;
  int32_t shift;
};

constexpr CasedRange kCasedRanges[] = {
    {u'a', u'z', Casing::Shift, -0x20},
    // Latin-1: the micro sign, à..þ except the division sign; ÿ has its capital in Latin
    // Extended-A.
    {0xB5, 0xB5, Casing::Shift, 0x39C - 0xB5},
    {0xE0, 0xF6, Casing::Shift, -0x20},
    {0xF8, 0xFE, Casing::Shift, -0x20},
    {0xFF, 0xFF, Casing::Shift, 0x178 - 0xFF},
    // Latin Extended-A pairs capital and small letter, with two shifted runs.
    {0x100, 0x137, Casing::EvenCapital, 0},
    {0x139, 0x148, Casing::OddCapital, 0},
    {0x14A, 0x177, Casing::EvenCapital, 0},
    {0x179, 0x17E, Casing::OddCapital, 0},
    {0x17F, 0x17F, Casing::Shift, u'S' - 0x17F},
    // Greek.
    {0x3AC, 0x3AC, Casing::Shift, 0x386 - 0x3AC},
    {0x3AD, 0x3AF, Casing::Shift, -0x25},
    {0x3B1, 0x3C1, Casing::Shift, -0x20},
    {0x3C2, 0x3C2, Casing::Shift, 0x3A3 - 0x3C2},
    {0x3C3, 0x3CB, Casing::Shift, -0x20},
    {0x3CC, 0x3CC, Casing::Shift, 0x38C - 0x3CC},
    {0x3CD, 0x3CE, Casing::Shift, -0x3F},
    // Cyrillic: а..я, ѐ..џ (ё among them), and the paired letters of the extended block.
    {0x430, 0x44F, Casing::Shift, -0x20},
    {0x450, 0x45F, Casing::Shift, -0x50},
    {0x460, 0x481, Casing::EvenCapital, 0},
    {0x48A, 0x4BF, Casing::EvenCapital, 0},
    {0x4C1, 0x4CE, Casing::OddCapital, 0},
    {0x4CF, 0x4CF, Casing::Shift, 0x4C0 - 0x4CF},
    {0x4D0, 0x52F, Casing::EvenCapital, 0},
};

constexpr char16_t capitalIn(const CasedRange& range, char16_t c) {
  switch (range.casing) {
  case Casing::Shift:
    return static_cast<char16_t>(c + range.shift);
  case Casing::EvenCapital:
    return (c & 1) ? static_cast<char16_t>(c - 1) : c;
  case Casing::OddCapital:
    return (c & 1) ? c : static_cast<char16_t>(c - 1);
  }
  return c;
}

constexpr std::array<char16_t, kFirstUncasedUnit> upperUnitsOf(const CasedRange* ranges,
                                                               size_t count) {
  std::array<char16_t, kFirstUncasedUnit> units{};
  for (size_t c = 0; c < units.size(); ++c)
    units[c] = static_cast<char16_t>(c);
  for (size_t r = 0; r < count; ++r) {
    for (char16_t c = ranges[r].first; c <= ranges[r].last; ++c)
      units[c] = capitalIn(ranges[r], c);
  }
  return units;
}

}  // namespace

constexpr std::array<char16_t, kFirstUncasedUnit> kUpperUnits =
    upperUnitsOf(kCasedRanges, std::size(kCasedRanges));

Text upperText(TextView text) {
  Text out(text);
  for (char16_t& unit : out)
    unit = upperUnit(unit);
  return out;
}

bool isLetter(char16_t c) {
  if (c < 0x80)
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  if (c == 0xAA || c == 0xB5 || c == 0xBA)
    return true;
  if (c >= 0xC0 && c <= 0x24F)
    return c != 0xD7 && c != 0xF7;
  if (c >= 0x370 && c <= 0x3FF) {
    return c == 0x386 ||
           (c >= 0x388 && c <= 0x3FF && c != 0x38B && c != 0x38D && c != 0x3A2 && c != 0x3F6);
  }
  if (c >= 0x400 && c <= 0x52F)
    return !(c >= 0x482 && c <= 0x489);
  return false;
}

}  // namespace platform
