// The user's cache folder in the local, not roaming, application data: a cache is of this machine.
#include <cstdlib>

#include "platform/user_cache_folder.h"
#include "platform/wide_text.h"

namespace platform {

Text userCacheFolder() {
  const wchar_t* const local = _wgetenv(L"LOCALAPPDATA");
  if (!local || !local[0])
    return {};
  return fromWide(local) + u"\\brenn";
}

}  // namespace platform
