// The module files of a configuration given as files, folders and lists of paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/error_text.h"
#include "platform/text.h"

namespace brenn::configuration {

/// Appends the module files of `operands` (UTF-8 paths) to `files`: a file as given; a folder
/// walked recursively for the modules of the exported-to-files layout whatever their
/// extension, the *.txt files and those with one of `extensions` ("src" or ".src"), without
/// following symbolic links, in byte order of their paths within the folder. False with the
/// message when an operand cannot be read; the files found before it stay.
bool collectModuleFiles(const std::vector<std::string>& operands,
                        const std::vector<std::string>& extensions, std::vector<std::string>& files,
                        platform::ErrorText& error);

/// True when `path` (UTF-8) names a folder.
bool isFolder(const std::string& path);

/// The lines of a list of paths or names, without their line ends; empty lines are skipped.
std::vector<std::string> listLines(std::string_view text);

/// The names of the common modules among `files`, each once, in their order.
std::vector<platform::Text> commonModuleNames(const std::vector<std::string>& files);

}  // namespace brenn::configuration
