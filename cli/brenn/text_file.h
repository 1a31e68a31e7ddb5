// Whole text files the subcommands write and read beside their reports: a graph, a baseline, a
// list of files; each failure told as "PATH: reason".
#pragma once

#include <string>

namespace brenn::cli {

/// Writes `text` into the file `path` (UTF-8 bytes); false with "PATH: reason".
bool writeTextFile(const std::string& path, const std::string& text, std::string& error);

/// Reads the file `path`, or the standard input for "-"; false with "PATH: reason".
bool readTextFile(const std::string& path, std::string& text, std::string& error);

}  // namespace brenn::cli
