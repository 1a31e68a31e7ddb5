// How a program that works through many files in turn has the heap treat the memory each file
// frees.
#pragma once

namespace platform {

/// Has the heap keep the large blocks that are freed for the next allocations instead of
/// handing them back to the system, so that each file does not fault in fresh pages for what
/// the one before it released; it gives back only what is free beyond `keptBytes`. Called once,
/// before any file is read.
void keepFreedMemory(int keptBytes);

/// Has the heap hand back, from now on, the freed memory it keeps beyond the C library's usual
/// margin. Called once the last file is under way: each thread then gives back its memory as it
/// frees it, the threads all at once, rather than the exit doing it for all on one thread.
void handBackFreedMemory();

/// Hands the system back, at once, the free memory every thread's heap holds: what the files
/// analysed last left free. Called when the files are done with and what was made of them is
/// kept, so that their leftovers do not stay resident beside it.
void returnFreedMemory();

}  // namespace platform
