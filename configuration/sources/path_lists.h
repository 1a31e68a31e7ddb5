// Lists of paths or names, one a line, as --files-from and --common-modules-from name them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brenn::configuration {

/// Reads the list `path` (UTF-8; "-" the standard input) into `text`; false with "PATH: message".
bool readList(const std::string& path, std::string& text, std::string& error);

/// The lines of a list of paths or names, without their line ends; empty lines are skipped.
std::vector<std::string> listLines(std::string_view text);

}  // namespace brenn::configuration
