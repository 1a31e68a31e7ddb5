// The words for the numeric codes of the reports: call types, execution contexts, compilation
// directives. The readable report names codes with them and --help lists them.
#pragma once

#include <cstdint>
#include <string>

namespace brenn::cli {

/// "common module call" for type 3; the number itself for a type outside 0 to 5.
std::string callTypeName(int32_t type);

/// The contexts of a five-bit mask, "client, server"; "none" for 0, "all contexts" for 31.
std::string contextNames(int32_t mask);

/// "&AtClient" for code 1; "none" for 0.
std::string directiveName(int32_t code);

/// The section of --help that documents every code of the reports.
std::string reportCodesHelp();

}  // namespace brenn::cli
