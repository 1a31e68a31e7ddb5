// Placeholder until the digest lands.
#include "analyzer/digest.h"

namespace brenn {

DigestText digest(const char16_t*, size_t) { return {}; }

}  // namespace brenn
