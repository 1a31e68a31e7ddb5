// The C library's heap hands large blocks back to the system as soon as they are freed, and
// maps every block past a threshold on its own; a module's text and lexems, allocated and freed
// once per file, would then be faulted in page by page for every file.
#include <malloc.h>

#include "platform/heap_reuse.h"

namespace platform {
namespace {

// The largest threshold the heap accepts on 64-bit systems: blocks up to it come from the heap.
constexpr int kMappedFrom = 32 << 20;
// The free memory at its top the heap keeps by default.
constexpr int kUsualKeptBytes = 128 << 10;

}  // namespace

void keepFreedMemory(int keptBytes) {
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
  mallopt(M_TRIM_THRESHOLD, keptBytes);
}

void handBackFreedMemory() { mallopt(M_TRIM_THRESHOLD, kUsualKeptBytes); }

// Every arena is trimmed, the free pages amid live blocks too, not only the top of the main one.
void returnFreedMemory() { malloc_trim(0); }

}  // namespace platform
