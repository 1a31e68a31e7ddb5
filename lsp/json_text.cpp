// JSON text: the few shapes the long answers are made of.
#include "lsp/json_text.h"

#include <charconv>

namespace lsp {
namespace {

void appendNumber(std::string& out, int32_t number) {
  char digits[12];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, written.ptr);
}

void appendPosition(std::string& out, const TextPlace& place, PositionEncoding encoding) {
  out += "{\"line\":";
  appendNumber(out, place.line);
  out += ",\"character\":";
  appendNumber(out, place.column(encoding));
  out += '}';
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

void appendRange(std::string& out, const TextSpan& span, PositionEncoding encoding) {
  out += "{\"start\":";
  appendPosition(out, span.start, encoding);
  out += ",\"end\":";
  appendPosition(out, span.end, encoding);
  out += '}';
}

void appendLocation(std::string& out, std::string_view uri, const TextSpan& span,
                    PositionEncoding encoding) {
  out += "{\"uri\":\"";
  out += uri;
  out += "\",\"range\":";
  appendRange(out, span, encoding);
  out += '}';
}

}  // namespace lsp
