// Upper-casing and the letter test, the same on every target and independent of any
// process-wide locale (the component lives inside a host whose locale it must not touch).
#pragma once

#include <array>

#include "platform/text.h"

namespace platform {

/// Units from here on have no case mapping of their own.
constexpr char16_t kFirstUncasedUnit = 0x530;

/// The capital of every unit below kFirstUncasedUnit, built from the table of cased ranges.
extern const std::array<char16_t, kFirstUncasedUnit> kUpperUnits;

/// Simple upper-case mapping of one UTF-16 unit: Latin, Latin-1 and Latin Extended-A, Greek
/// and Cyrillic (ё becomes Ё); any other unit is returned unchanged.
inline char16_t upperUnit(char16_t unit) {
  return unit < kFirstUncasedUnit ? kUpperUnits[unit] : unit;
}

/// Upper-cases unit by unit.
Text upperText(TextView text);

/// The letter test of the wide-character letter class: Latin, Latin-1 and Latin Extended
/// letters, Greek and Cyrillic letters.
bool isLetter(char16_t unit);

/// Decimal digits 0-9 only.
constexpr bool isDecimalDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

}  // namespace platform
