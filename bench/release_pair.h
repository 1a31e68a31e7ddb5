// Two generated releases of one configuration, as a vendor ships them: every module's header
// comment names the release's year, and only a few modules change more than that.
#pragma once

#include <cstddef>

#include "bench/configuration_corpus.h"

namespace bench {

/// Module `number` of release 1 or 2 of the generated configuration. Release 2 changes the year
/// of the header comment; besides, one module in 50 gains a procedure, one a comment at its end,
/// and one only a blank line after its header comment.
ConfigurationModule releaseModule(size_t number, int release);

}  // namespace bench
