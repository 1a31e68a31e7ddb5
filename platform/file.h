// Files opened by a UTF-16 path, and the C runtime's description of an error number.
#pragma once

#include <cstdio>

#include "platform/text.h"

namespace platform {

/// Opens `path` with the C runtime mode `mode` ("rb", "wb", ...); null with errno set on failure.
FILE* openFile(TextView path, const char* mode);

/// The C runtime's message text for the error number `errorNumber`.
Text errorDescription(int errorNumber);

}  // namespace platform
