// The Windows heaps keep freed blocks for reuse and decommit what they hold free past their own
// thresholds by themselves, so there is nothing to set or to hand back.
#include "platform/heap_reuse.h"

namespace platform {

void keepFreedMemory(int) {}

void handBackFreedMemory() {}

void returnFreedMemory() {}

}  // namespace platform
