// What the heap does with the memory each module file frees while brenn analyses many in turn.
#pragma once

namespace brenn::cli {

/// Has each thread's heap keep what a file frees for the next one. Called once, before the
/// first file is read.
void keepHeapForNextFiles();

/// Has the heaps hand back what they keep. Called once the last file is under way.
void handBackHeap();

}  // namespace brenn::cli
