// Placeholder until the matcher lands.
#include "analyzer/call_pattern.h"

namespace brenn {

bool CallPattern::matches(const Lexer&, int32_t) { return false; }
platform::Text CallPattern::matchedText(const Lexer&) const { return {}; }

}  // namespace brenn
