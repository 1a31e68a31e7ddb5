// The folder a benchmark program writes its inputs and outputs to: a new one of its own, so that
// two programs run at once do not overwrite or remove each other's files, and no name in the
// shared temporary folder can be prepared to make a benchmark write elsewhere.
#pragma once

#include <filesystem>

namespace bench {

/// The program's folder, made under the system's temporary folder at the first call and removed
/// with everything in it when the program ends. The program stops with a message when it cannot
/// be made.
const std::filesystem::path& scratchFolder();

}  // namespace bench
