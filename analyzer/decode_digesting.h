// Decoding of a module file with the blocks of its module digest hashed while it decodes: the
// MD5 steps of one stream wait on each other, and the decoding runs in their pauses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "analyzer/md5_lanes.h"
#include "platform/text.h"

namespace brenn {

/// What the decoding hashed of the module digest's stretch, which runs from the module's first
/// lexem to the end of its last: `state` has taken in the first `units` units (a multiple of 32)
/// from `begin`, the unit where the first lexem starts, or nothing when `begin` is negative. The
/// units hashed all lie before the end of the last lexem.
struct ModuleDigestStart {
  int32_t begin = -1;
  size_t units = 0;
  Md5State state = kMd5InitialState;
};

/// The text utf8ToUtf16 gives for `bytes` (after any byte-order mark), and in `start` the blocks
/// of the module digest hashed on the way. Only the text of the first `visibleBytes` bytes, those
/// before any zero byte, is hashed, as the lexer sees no further.
platform::Text decodeDigesting(std::string_view bytes, size_t visibleBytes,
                               ModuleDigestStart& start);

}  // namespace brenn
