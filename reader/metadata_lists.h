// The configuration's lists of common modules and interfaces, found through "root" and the
// metadata text, and the object names of the info entries.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/error_text.h"
#include "platform/text.h"

namespace tarvik {

/// One common module or interface.
struct ObjectRef {
  platform::Text id;    ///< The identifier exactly as it stands in the list.
  platform::Text name;  ///< Taken from the info entry named by id.
};

/// Class identifiers that mark the two lists in the metadata text.
inline constexpr platform::TextView kModuleClassId = u"0fe48980-252d-11d6-a3c7-0050bae0a776";
inline constexpr platform::TextView kInterfaceClassId = u"39bddf6a-0c3c-452b-921c-d99cfa1c2f1b";

/// The metadata entry's name: the raw bytes between the first comma of "root" and the next comma
/// or "}", within bytes 0-100 and at least two long.
std::optional<platform::Text> parseRoot(std::string_view root);

/// Fills both lists from the metadata text; false with the message in `error`.
bool findIdLists(std::string_view metadata, std::vector<ObjectRef>& modules,
                 std::vector<ObjectRef>& interfaces, platform::ErrorText& error);

/// The list ",count,id,id...}" that starts at `position` of `line`; the line is cut after its
/// first "}".
bool parseIdList(platform::Text& line, size_t position, std::vector<ObjectRef>& list);

/// The first text in double quotes on the fourth line of an info entry.
std::optional<platform::Text> takeQuotedName(std::string_view info);

}  // namespace tarvik
