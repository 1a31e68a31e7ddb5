// The code tables, in code order: entry k names code k (for contexts, bit k).
#include "cli/brenn/report_codes.h"

#include <iterator>

namespace brenn::cli {
namespace {

// Turns the numeric codes of the reports into words and lists the same codes for the help text. A
// string's position in its table is its code, so nameOf, which looks up one code, and codeLines,
// which prints them all, change together when an entry moves. Context codes are bits of a mask,
// the others plain indexes.
constexpr const char* kCallTypes[] = {
    "search function call", "own procedure call", "global procedure call",
    "common module call",   "manager reference",  "metadata reference",
};

// Each context is the combination of condition words that are true in it.
constexpr const char* kContexts[] = {
    "client",
    "server",
    "client and server",
    "external connection",
    "client and external connection",
};

constexpr const char* kDirectives[] = {
    "none",
    "&AtClient",
    "&AtServer",
    "&AtServerNoContext",
    "&AtClientAtServerNoContext",
    "&AtClientAtServer",
};

// A code outside the table gives its own digits: with six call types, 5 is "metadata reference"
// and 6 is "6".
template <size_t N>
std::string nameOf(const char* const (&names)[N], int32_t code) {
  return code >= 0 && static_cast<size_t>(code) < N ? names[code] : std::to_string(code);
}

// With `bits`, entry k is listed under 1 << k, so the five contexts show 1, 2, 4, 8 and 16.
template <size_t N>
std::string codeLines(const char* const (&names)[N], bool bits) {
  std::string out;
  for (size_t k = 0; k < N; ++k) {
    std::string code = std::to_string(bits ? 1 << k : k);
    code.resize(4, ' ');
    out += "    " + code + names[k] + "\n";
  }
  return out;
}

}  // namespace

std::string callTypeName(int32_t type) { return nameOf(kCallTypes, type); }

std::string contextNames(int32_t mask) {
  // Five contexts make (1 << 5) - 1 = 31.
  if (mask == (1 << std::size(kContexts)) - 1)
    return "all contexts";
  std::string out;
  for (size_t k = 0; k < std::size(kContexts); ++k) {
    if (mask & (1 << k))
      out += (out.empty() ? "" : ", ") + std::string(kContexts[k]);
  }
  // Bits past the table are not looked at, so a mask of 32 also gives "none".
  return out.empty() ? "none" : out;
}

std::string directiveName(int32_t code) { return nameOf(kDirectives, code); }

std::string reportCodesHelp() {
  return "Codes of the reports:\n"
         "  call \"type\":\n" +
         codeLines(kCallTypes, false) +
         "  definition \"flags\": the execution contexts the definition is compiled in, the sum\n"
         "  of their bits (each context is a combination of the preprocessor's condition words\n"
         "  that are true in it; 0 in 8.2 mode, where no preprocessor pass runs):\n" +
         codeLines(kContexts, true) +
         "  definition \"directive82\": the compilation directive before it (--82 only):\n" +
         codeLines(kDirectives, false) +
         "  call \"cycle\": the number of loops open around the call.\n";
}

}  // namespace brenn::cli
