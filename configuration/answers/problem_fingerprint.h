// The fingerprint of a check's problem: what the problem is about, never where it stands, so
// that it survives lines shifting and is the same from module files and from saved lines.
#pragma once

#include <cstdint>
#include <string>

#include "configuration/answers/check_rules.h"
#include "platform/text.h"

namespace brenn::configuration {

/// A digest of the rule, the module's identity, the enclosing definition's name (empty in the
/// start and end blocks), the call's name (or the definition's, for a problem of a
/// definition) and its ordinal among the calls of that name in that definition; names compare
/// without regard to case, so they are digested upper-cased. 8-4-4-4-12 lowercase hex.
std::string problemFingerprint(Rule rule, platform::TextView moduleIdentity,
                               platform::TextView definition, platform::TextView name,
                               int32_t ordinal);

}  // namespace brenn::configuration
