// The text form of a configuration that cfpack builds containers from.
//
//   # comment
//   metadata ID              identifier of the metadata entry (optional)
//   module ID NAME           a common module; indented lines below it that start with "|"
//     | source line          are its source, each as it stands after the "|" and one space
//   interface ID NAME        an interface; the indented lines below it are its calls,
//     MODULE.PROCEDURE       one per line, by the module's name
//   module-entry-count N     the entry count in the file header of each module's nested
//                            container (optional; real ones carry 0 or 1, the default is 2)
#pragma once

#include <string>
#include <string_view>

#include "reader/writer/configuration.h"

namespace cfpack {

/// Parses `text` (UTF-8); false with `error` naming the line at fault.
bool parseDescription(std::string_view text, Configuration& configuration, std::string& error);

}  // namespace cfpack
