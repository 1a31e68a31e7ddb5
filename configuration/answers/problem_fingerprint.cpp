// Problem fingerprints: the parts joined with a separator no name holds, then digested.
#include "configuration/answers/problem_fingerprint.h"

#include "analyzer/digest.h"
#include "platform/letters.h"

namespace brenn::configuration {

// Builds one text from the rule's id, the three upper-cased names and the ordinal, and digests it,
// so a change in any part, or in their order, changes the fingerprint.
std::string problemFingerprint(Rule rule, platform::TextView moduleIdentity,
                               platform::TextView definition, platform::TextView name,
                               int32_t ordinal) {
  constexpr char16_t kSeparator = u'\n';
  platform::Text parts = platform::utf8ToUtf16(ruleRow(rule).id);
  for (platform::TextView part : {moduleIdentity, definition, name}) {
    // Written before an empty part too, so an empty definition still holds its place.
    parts += kSeparator;
    parts += platform::upperText(part);
  }
  parts += kSeparator;
  parts += platform::utf8ToUtf16(std::to_string(ordinal));
  return platform::utf16ToUtf8(digest(parts));
}

}  // namespace brenn::configuration
