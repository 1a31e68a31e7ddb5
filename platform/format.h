// printf-style formatting over UTF-16 for the conversions the system's messages use.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "platform/text.h"

namespace platform {

/// One argument of formatText: an integer for %d, a text for %s, a unit for %c.
struct FormatArg {
  enum class Kind { Integer, String, Unit };

  /// Integers print as C's "%d" prints an int: unsigned 32-bit values above 2^31 come out negative.
  template <class T,
            std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, char16_t>, int> = 0>
  FormatArg(T value) : kind(Kind::Integer), integer(static_cast<int32_t>(value)) {}
  FormatArg(char16_t value) : kind(Kind::Unit), unit(value) {}
  FormatArg(TextView value) : kind(Kind::String), string(value) {}
  FormatArg(const Text& value) : kind(Kind::String), string(value) {}
  FormatArg(const char16_t* value) : kind(Kind::String), string(value ? value : u"") {}

  Kind kind;
  int32_t integer = 0;
  char16_t unit = 0;
  TextView string;
};

/// Formats `format` with %d (optionally with a width, as in "%5d"), %s, %c and %%; a
/// conversion without an argument left prints nothing, an unknown one prints as written.
Text formatText(TextView format, std::initializer_list<FormatArg> args);

}  // namespace platform
