// Converting host values to the types members read, as automation conversion does.
#include "addin/value_conversion.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/letters.h"

namespace brenn::addin {

namespace {

/// A boolean read as a number is VARIANT_TRUE, -1, or 0.
constexpr int64_t kTrueAsNumber = -1;

/// Digits beyond this magnitude cannot matter: every target range is far smaller.
constexpr uint64_t kSaturated = uint64_t(1) << 62;

/// A decimal number as a text gives it: sign, whole part (saturated) and what rounding needs
/// of the fraction.
struct DecimalText {
  // A caller must pass in a fresh object: `parseDecimal` writes just the fields that the text
  // calls for and relies on these defaults for the rest.
  bool negative = false;
  uint64_t whole = 0;
  int firstFractionDigit = 0;
  bool laterFractionDigits = false;
};

// Just these four units are blanks. Others, such as a no-break space, stay in the text and make it
// fail as a number or a word.
bool isBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

// Narrows the view without copying, so the result is valid only as long as the caller's text. Both
// loops test for emptiness first because `front` and `back` need at least one unit; a text of
// blanks ends up empty.
platform::TextView trimmed(platform::TextView text) {
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

/// Reads [sign] digits [("." | ",") digits] with blanks around; at least one digit.
bool parseDecimal(platform::TextView text, DecimalText& number) {
  text = trimmed(text);
  size_t at = 0;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
    number.negative = text[at++] == u'-';
  }
  size_t digits = 0;
  for (; at < text.size() && platform::isDecimalDigit(text[at]); ++at, ++digits) {
    // The test comes before the multiplication, so the sum stays below 2^62 and cannot wrap. Once
    // saturated, the value stays there through all further digits, and such a number later fails
    // the range check instead of turning into a small one.
    number.whole =
        number.whole >= kSaturated / 10 ? kSaturated : number.whole * 10 + (text[at] - u'0');
  }
  if (at < text.size() && (text[at] == u'.' || text[at] == u',')) {
    // `first` is the position just after the separator. A comma is a decimal separator here, never
    // a grouping one: "1,234" is read as 1.234 and rounds to 1.
    for (size_t first = ++at; at < text.size() && platform::isDecimalDigit(text[at]);
         ++at, ++digits) {
      if (at == first) {
        number.firstFractionDigit = text[at] - u'0';
      } else if (text[at] != u'0') {
        number.laterFractionDigits = true;
      }
    }
  }
  // `digits` counts both sides of the separator, so "5." and ".7" pass while "-" and "." do not.
  // The position check turns away trailing characters, as in "12a".
  return digits > 0 && at == text.size();
}

bool inRange(int64_t value, int64_t min, int64_t max, int64_t& out) {
  if (value < min || value > max) {
    return false;
  }
  out = value;
  return true;
}

/// Rounds half to even, then checks the range; NaN and infinities never fit.
bool roundedInRange(double value, int64_t min, int64_t max, int64_t& out) {
  // This has to come first: comparisons with NaN are false, so NaN would pass the range check
  // below and reach the integer cast, where its result is undefined.
  if (!std::isfinite(value)) {
    return false;
  }
  double rounded = std::floor(value);
  double rest = value - rounded;
  // `floor` goes downward for negative values too, so `rest` lies between 0 and 1. For -2.5 it
  // gives -3 and 0.5; -3 is odd, so the result is -2. The check is for a nonzero remainder because
  // `fmod` gives -1 for a negative odd number.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(rounded, 2.0) != 0)) {
    rounded += 1;
  }
  // The range is checked after rounding: 2147483647.5 becomes 2147483648 and fails, while
  // -2147483648.5 becomes -2147483648 and fits.
  if (rounded < static_cast<double>(min) || rounded > static_cast<double>(max)) {
    return false;
  }
  out = static_cast<int64_t>(rounded);
  return true;
}

// Rounds the magnitude and applies the sign afterwards, which gives the same results as
// `roundedInRange`. "2.5" is an exact half on an even 2 and stays 2, "3,5" becomes 4, and
// "2.50001" is past half and becomes 3.
bool decimalInRange(const DecimalText& number, int64_t min, int64_t max, int64_t& out) {
  uint64_t magnitude = number.whole;
  bool pastHalf = number.firstFractionDigit > 5 ||
                  (number.firstFractionDigit == 5 && number.laterFractionDigits);
  bool half = number.firstFractionDigit == 5 && !number.laterFractionDigits;
  if (pastHalf || (half && magnitude % 2 == 1)) {
    ++magnitude;
  }
  // The magnitude is at most 2^62 + 1 because of the saturation, so both the cast and the negation
  // fit in 64 bits.
  int64_t value = static_cast<int64_t>(magnitude);
  return inRange(number.negative ? -value : value, min, max, out);
}

// Shared by `toInt16` and `toInt32`, which differ only in the limits they pass. `out` is written
// on success alone. The switch has no default, so a type without a case ends at the final false.
bool toInteger(const Value& value, int64_t min, int64_t max, int64_t& out) {
  switch (value.type) {
  case Value::Type::Empty:
    out = 0;
    return true;
  case Value::Type::Bool:
    return inRange(value.boolean ? kTrueAsNumber : 0, min, max, out);
  case Value::Type::Integer:
  case Value::Type::Int16:
  case Value::Type::Int32:
    return inRange(value.integer, min, max, out);
  case Value::Type::Double:
    return roundedInRange(value.real, min, max, out);
  case Value::Type::Text: {
    DecimalText number;
    return parseDecimal(value.text, number) && decimalInRange(number, min, max, out);
  }
  case Value::Type::Unsupported:
    break;
  }
  return false;
}

// A number is tried first and counts as true when any of its digits is nonzero; no rounding takes
// place, so "0.001" is true. Otherwise the text must be TRUE or FALSE in any letter case.
bool textToBool(platform::TextView text, bool& out) {
  text = trimmed(text);
  DecimalText number;
  if (parseDecimal(text, number)) {
    out = number.whole != 0 || number.firstFractionDigit != 0 || number.laterFractionDigits;
    return true;
  }
  const platform::Text word = platform::upperText(text);
  if (word != u"TRUE" && word != u"FALSE") {
    return false;
  }
  out = word == u"TRUE";
  return true;
}

/// Up to 15 significant digits, as automation writes a double.
platform::Text doubleText(double value) {
  // The longest result has a sign, 15 digits, a point and an exponent such as e-308, 22 characters
  // in all, so the buffer is large enough.
  char buffer[32];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  platform::Text text = platform::widen(std::string_view(buffer, end - buffer));
  for (char16_t& unit : text) {
    if (unit == u'e') {
      unit = u'E';
    }
  }
  return text;
}

}  // namespace

bool toText(const Value& value, platform::Text& out) {
  switch (value.type) {
  case Value::Type::Empty:
    out.clear();
    return true;
  case Value::Type::Bool:
    out = value.boolean ? u"-1" : u"0";
    return true;
  case Value::Type::Integer:
  case Value::Type::Int16:
  case Value::Type::Int32:
    out = platform::widen(std::to_string(value.integer));
    return true;
  case Value::Type::Double:
    // Without this check `to_chars` would write words such as "nan" or "inf" as if they were
    // numbers.
    if (!std::isfinite(value.real)) {
      return false;
    }
    out = doubleText(value.real);
    return true;
  case Value::Type::Text:
    out = value.text;
    return true;
  case Value::Type::Unsupported:
    break;
  }
  return false;
}

bool toInt16(const Value& value, int16_t& out) {
  // The local keeps `out` untouched on failure, and the narrowing cast below loses nothing because
  // `toInteger` has already checked the limits.
  int64_t number = 0;
  if (!toInteger(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(),
                 number)) {
    return false;
  }
  out = static_cast<int16_t>(number);
  return true;
}

bool toInt32(const Value& value, int32_t& out) {
  int64_t number = 0;
  if (!toInteger(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                 number)) {
    return false;
  }
  out = static_cast<int32_t>(number);
  return true;
}

bool toBool(const Value& value, bool& out) {
  switch (value.type) {
  case Value::Type::Empty:
    out = false;
    return true;
  case Value::Type::Bool:
    out = value.boolean;
    return true;
  case Value::Type::Integer:
  case Value::Type::Int16:
  case Value::Type::Int32:
    // Tested at full width with no range check, so an integer too large for `toInt32` still
    // converts.
    out = value.integer != 0;
    return true;
  case Value::Type::Double:
    out = value.real != 0;
    return true;
  case Value::Type::Text:
    return textToBool(value.text, out);
  case Value::Type::Unsupported:
    break;
  }
  return false;
}

}  // namespace brenn::addin
