// The configuration's lists of common modules and interfaces, found through "root" and the
// metadata text, and the object names of the info entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/error_text.h"
#include "platform/text.h"

namespace tarvik {

/// One list of the metadata text: its identifiers in list order, and each distinct identifier
/// once, with the name its info entry gives. A list may name one identifier any number of
/// times; what is read for the identifier is read and held once.
class ObjectList {
 public:
  struct Object {
    platform::Text id;                ///< The identifier exactly as it stands in the list.
    platform::Text name;              ///< Taken from the info entry named by id.
    std::vector<uint32_t> positions;  ///< Its places in the list, ascending.
  };

  /// Appends `id` to the list.
  void add(platform::TextView id);
  void setName(uint32_t object, platform::Text name) { objects_[object].name = std::move(name); }

  /// Places in the list, repeats included.
  size_t size() const { return objectAt_.size(); }
  /// The object listed at `position`.
  uint32_t objectAt(size_t position) const { return objectAt_[position]; }
  const Object& at(size_t position) const { return objects_[objectAt_[position]]; }
  /// The distinct identifiers, in the order of their first place in the list.
  const std::vector<Object>& objects() const { return objects_; }

 private:
  std::vector<Object> objects_;
  std::vector<uint32_t> objectAt_;
  std::unordered_map<platform::Text, uint32_t> index_;
};

/// Class identifiers that mark the two lists in the metadata text.
inline constexpr platform::TextView kModuleClassId = u"0fe48980-252d-11d6-a3c7-0050bae0a776";
inline constexpr platform::TextView kInterfaceClassId = u"39bddf6a-0c3c-452b-921c-d99cfa1c2f1b";

/// The metadata entry's name: the raw bytes between the first comma of "root" and the next comma
/// or "}", within bytes 0-100 and at least two long.
std::optional<platform::Text> parseRoot(std::string_view root);

/// Fills both lists from the metadata text; false with the message in `error`.
bool findIdLists(std::string_view metadata, ObjectList& modules, ObjectList& interfaces,
                 platform::ErrorText& error);

/// The list ",count,id,id...}" that starts at `position` of `line`; the line is cut after its
/// first "}".
bool parseIdList(platform::Text& line, size_t position, ObjectList& list);

/// The first text in double quotes on the fourth line of an info entry.
std::optional<platform::Text> takeQuotedName(std::string_view info);

}  // namespace tarvik
