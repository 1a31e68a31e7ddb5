// How a program that works through many files in turn has the heap treat the memory each file
// frees.
#pragma once

namespace platform {

/// Has the heap keep the large blocks that are freed for the next allocations instead of
/// handing them back to the system, so that each file does not fault in fresh pages for what
/// the one before it released; it gives back only what is free beyond `keptBytes`. Called once,
/// before any file is read.
void keepFreedMemory(int keptBytes);

}  // namespace platform
