// Safe and distinct output file names.
#include "reader/output_names.h"

#include <string>

#include "platform/letters.h"
#include "reader/path_rules.h"

namespace tarvik {
namespace {

// Testing single UTF-16 units is enough: surrogates start at 0xD800, so no half of a pair matches.
bool isUnsafeInFileName(char16_t unit) {
  return unit == u'/' || unit == u'\\' || unit < 0x20 || unit == 0x7F ||
         (kColonSeparatesPaths && unit == u':');
}

// Two names with equal keys name one file on the target's file systems.
platform::Text fileNameKey(platform::TextView safeName) {
  return kFileNamesIgnoreCase ? platform::upperText(safeName) : platform::Text(safeName);
}

}  // namespace

// Replaces unit for unit, so the length stays, but different names can meet: "a/b" and "a_b" both
// give "a_b".
platform::Text safeFileNamePart(platform::TextView name) {
  platform::Text safe(name);
  for (char16_t& unit : safe) {
    if (isUnsafeInFileName(unit))
      unit = u'_';
  }
  return safe;
}

FileNamer::FileNamer(platform::TextView prefix, const std::vector<platform::TextView>& names)
    : prefix_(prefix) {
  for (const platform::TextView name : names)
    plainKeys_.insert(fileNameKey(safeFileNamePart(name)));
}

// For "A", "A" and "A (2)", all told to the constructor, the first gets "A", the second skips the
// reserved "A (2)" and gets "A (3)", and the third still gets its plain "A (2)".
platform::Text FileNamer::next(platform::TextView name, bool& renamed) {
  const platform::Text safe = safeFileNamePart(name);
  renamed = !takenKeys_.insert(fileNameKey(safe)).second;
  if (!renamed)
    return fileName(safe);
  for (uint32_t number = 2;; ++number) {
    const platform::Text numbered = safe + u" (" + platform::widen(std::to_string(number)) + u")";
    const platform::Text key = fileNameKey(numbered);
    // The reserved names are tested before the insertion; inserting first would mark another
    // object's plain name as taken and force that object to be renamed.
    if (plainKeys_.count(key) == 0 && takenKeys_.insert(key).second)
      return fileName(numbered);
  }
}

platform::Text FileNamer::fileName(platform::TextView safeName) const {
  platform::Text name(prefix_);
  name.append(safeName);
  name.append(kModuleFileSuffix);
  return name;
}

}  // namespace tarvik
