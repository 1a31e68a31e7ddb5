// The calls an interface makes into procedures of common modules, found in its ".0" entry.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "reader/id_matcher.h"
#include "reader/metadata_lists.h"

namespace tarvik {

struct InterfaceCall {
  uint32_t interfaceIndex = 0;  ///< Position of the calling interface in the interface list.
  platform::Text callText;      ///< Module name, ".", procedure name.
};

/// Scans ".0" texts for lines that hold a common module's identifier and a quoted text.
class CallExtractor {
 public:
  /// `modules` must outlive the extractor and already hold their names.
  explicit CallExtractor(const std::vector<ObjectRef>& modules);

  /// Appends one call per module whose id a line contains, in module-list order, with the
  /// line's first quoted text (a line without two quotes gives none).
  void extract(std::string_view text, uint32_t interfaceIndex, std::vector<InterfaceCall>& calls);

 private:
  const std::vector<ObjectRef>& modules_;
  IdMatcher matcher_;
  std::vector<uint32_t> found_;
};

}  // namespace tarvik
