// Case mapping and letter classes over the scripts module texts are written in.
#include "platform/letters.h"

namespace platform {

char16_t upperUnit(char16_t c) {
  if (c < 0x80)
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  // Latin-1: à..þ except the division sign; ÿ has its capital in Latin Extended-A.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
    return static_cast<char16_t>(c - 0x20);
  if (c == 0xFF)
    return 0x178;
  if (c == 0xB5)
    return 0x39C;
  // Latin Extended-A pairs capital/small on even/odd units, with two shifted runs.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
    return (c & 1) ? static_cast<char16_t>(c - 1) : c;
  }
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
    return (c & 1) ? c : static_cast<char16_t>(c - 1);
  }
  if (c == 0x17F)
    return u'S';
  // Greek.
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2)
    return static_cast<char16_t>(c - 0x20);
  if (c == 0x3C2)
    return 0x3A3;
  if (c == 0x3AC)
    return 0x386;
  if (c >= 0x3AD && c <= 0x3AF)
    return static_cast<char16_t>(c - 0x25);
  if (c == 0x3CC)
    return 0x38C;
  if (c == 0x3CD || c == 0x3CE)
    return static_cast<char16_t>(c - 0x3F);
  // Cyrillic: а..я, ѐ..џ (ё among them), and the paired letters of the extended block.
  if (c >= 0x430 && c <= 0x44F)
    return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F)
    return static_cast<char16_t>(c - 0x50);
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) {
    return (c & 1) ? static_cast<char16_t>(c - 1) : c;
  }
  if (c >= 0x4C1 && c <= 0x4CE)
    return (c & 1) ? c : static_cast<char16_t>(c - 1);
  if (c == 0x4CF)
    return 0x4C0;
  return c;
}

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
