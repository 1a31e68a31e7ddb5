// The figures of brenn's heap policy, over the platform's heap settings.
#include "cli/brenn/heap_policy.h"

#include "platform/heap_reuse.h"

namespace brenn::cli {
namespace {

// The free heap each thread keeps for its next files: more than a large module's analysis and
// report hold (6.5 MB for a module of 1 MB), so that the next file reuses it, and no more, so
// that a heap gives back what an outsized file made it take.
constexpr int kKeptHeapBytes = 8 << 20;

}  // namespace

// Each thread reuses its heap file after file. With several, the exit hands back on one thread
// what each heap kept, which costs less than the page faults saved: over 3 000 modules on 15
// threads, the analysis took 94 -> 81 ms and the exit 3 -> 6 ms.
void keepHeapForNextFiles() { platform::keepFreedMemory(kKeptHeapBytes); }

// What the heaps keep is of no more use once the last file is under way: the threads hand it
// back as they free it, all at once, instead of the exit on one (over 3 000 modules on 15
// threads, the exit took 8.7 -> 1.6 ms).
void handBackHeap() { platform::handBackFreedMemory(); }

}  // namespace brenn::cli
