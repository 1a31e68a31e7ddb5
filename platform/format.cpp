// The UTF-16 message formatter.
#include "platform/format.h"

#include <string>

namespace platform {
namespace {

// Pads on the left with spaces and never cuts: width 5 turns 42 into three spaces and two digits.
// A minus sign counts towards the width.
void appendInteger(Text& out, int32_t value, size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() < width)
    out.append(width - digits.size(), u' ');
  out.append(widen(digits));
}

}  // namespace

Text formatText(TextView format, std::initializer_list<FormatArg> args) {
  Text out;
  out.reserve(format.size() + 16);
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i];
    // A percent sign as the last unit has no conversion to read, so it prints as itself.
    if (c != u'%' || i + 1 == format.size()) {
      out.push_back(c);
      continue;
    }
    size_t j = i + 1;
    size_t width = 0;
    while (j < format.size() && format[j] >= u'0' && format[j] <= u'9') {
      width = width * 10 + (format[j] - u'0');
      ++j;
    }
    // Digits ran to the end with no conversion letter, so the tail prints as written, "%12"
    // included.
    if (j == format.size()) {
      out.append(format.substr(i));
      break;
    }
    const char16_t conversion = format[j];
    if (conversion == u'%') {
      out.push_back(u'%');
    } else if (conversion == u'd' || conversion == u's' || conversion == u'c') {
      if (next != args.end()) {
        const FormatArg& arg = *next++;
        // The argument's kind decides the output, not the letter: an integer under %s still prints
        // digits, and a text ignores the width. Only a unit looks at the letter, 33 under %d but
        // '!' under %c.
        switch (arg.kind) {
        case FormatArg::Kind::Integer:
          appendInteger(out, arg.integer, width);
          break;
        case FormatArg::Kind::String:
          out.append(arg.string);
          break;
        case FormatArg::Kind::Unit:
          if (conversion == u'd') {
            appendInteger(out, arg.unit, width);
          } else {
            out.push_back(arg.unit);
          }
          break;
        }
      }
    } else {
      out.append(format.substr(i, j - i + 1));
    }
    // Rests on the conversion's last unit; the loop's own step moves past it.
    i = j;
  }
  return out;
}

}  // namespace platform
