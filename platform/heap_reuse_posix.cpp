// The C library's heap hands large blocks back to the system as soon as they are freed, and
// maps every block past a threshold on its own; a module's text and lexems, allocated and freed
// once per file, would then be faulted in page by page for every file.
#include <malloc.h>

#include "platform/heap_reuse.h"

namespace platform {
namespace {

// The largest threshold the heap accepts on 64-bit systems: blocks up to it come from the heap.
constexpr int kMappedFrom = 32 << 20;
// The free memory the heap keeps at its top before it gives any back: more than the analysis of
// a large module holds (about 9 MB for a module of 1 MB), so that one file after another reuses
// it, and little enough that a thread's last frees hand the rest back on that thread rather
// than leave all of it to the exit. Over 3 000 modules on 15 threads, 8 MB against 64 took the
// exit from 11.9 to 6.4 ms with the same page faults.
constexpr int kKeptBytes = 8 << 20;

}  // namespace

void keepFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
  mallopt(M_TRIM_THRESHOLD, kKeptBytes);
}

}  // namespace platform
