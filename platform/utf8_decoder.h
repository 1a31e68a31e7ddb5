// UTF-8 decoded into UTF-16 one sequence at a time, by the rules every decoder of the kit keeps:
// the loops that decode take ASCII and the two-byte sequences on their own and leave the rest to
// it.
#pragma once

#include <cstddef>

namespace platform {

/// Decodes the sequence that starts at `in`, before `end`, as utf8ToUtf16 does: its code point in
/// one unit or two, or one U+FFFD for an invalid byte or a sequence cut short (its longest valid
/// beginning); writes the units at `out`, moves `out` past them and returns the bytes it took.
size_t decodeUtf8Sequence(const unsigned char* in, const unsigned char* end, char16_t*& out);

}  // namespace platform
