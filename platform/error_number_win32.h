// The C runtime's error number for a Windows system error, for the platform code that calls the
// system itself where the runtime would have set errno.
#pragma once

#include <windows.h>

namespace platform {

/// The error number the C runtime gives a failed call of its own that failed with
/// `systemError`, so that the messages read as the runtime's do; EINVAL for the rest.
int errorNumberOf(DWORD systemError);

}  // namespace platform
