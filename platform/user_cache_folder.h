// Where a program of the kit keeps what it may rebuild at any time: the user's cache folder, as
// each system names it.
#pragma once

#include "platform/text.h"

namespace platform {

/// The kit's folder in the user's cache folder: "$XDG_CACHE_HOME/brenn", else "$HOME/.cache/brenn"
/// on POSIX systems, "%LOCALAPPDATA%\brenn" on Windows; empty when the environment names none.
/// The folder may not exist yet.
Text userCacheFolder();

}  // namespace platform
