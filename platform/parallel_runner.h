// Runs one task per file on several threads and passes their output on in input order, so that
// the output is the same as that of a serial run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace platform {

/// Analyses file `index`, writing its report to `out` and its diagnostics to `err`; false when
/// the file was not parsed. Called from several threads at once: it must share nothing mutable.
using FileTask = std::function<bool(size_t index, std::ostream& out, std::ostream& err)>;

/// Runs `task` for every index below `count` on up to `threads` threads. Each file's diagnostics
/// and then its report reach `err` and `out` in index order, as soon as the files before it are
/// done; with one thread the task writes straight into the streams. `sizes`, where given, holds
/// each file's bytes (-1 where unknown): a large file near the end starts before its turn, so
/// that the other threads do not run out of files while it is analysed alone, and one in the
/// middle as its turn draws near, so that the files after it are not held up in their buffers.
/// `allTaken`, where given, is called once, by the first thread that finds no file left to take.
/// True when every task was.
bool runInOrder(size_t count, unsigned threads, const FileTask& task, std::ostream& out,
                std::ostream& err, const std::vector<int64_t>& sizes = {},
                const std::function<void()>& allTaken = {});

/// The number of threads to use when none is asked for: the processors, at least one.
unsigned defaultJobs();

}  // namespace platform
