// The Windows heap keeps freed blocks for reuse by itself, so there is nothing to set.
#include "platform/heap_reuse.h"

namespace platform {

void keepFreedMemory(int) {}

void handBackFreedMemory() {}

}  // namespace platform
