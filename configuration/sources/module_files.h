// The module files of a configuration found in folders, each with the module it holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "configuration/sources/module_identity.h"
#include "platform/error_text.h"

namespace brenn::configuration {

/// A module file and the module its path names.
struct ModuleFile {
  /// The path in UTF-8, as given or as the walk joined it to its folder.
  std::string path;
  ModuleIdentity identity;
  /// The file's size when the look that found it told it, -1 otherwise.
  int64_t size = -1;
};

/// The module file `path` (UTF-8), its identity told from the path.
ModuleFile moduleFileAt(const std::string& path, int64_t size = -1);

/// Appends the module files under `folder` (UTF-8) to `files`: walked recursively for the modules
/// of the exported-to-files layout whatever their extension, the *.txt files and those with one of
/// `extensions` ("src" or ".src"), without following symbolic links, in byte order of their paths
/// within the folder. False with the message when the folder cannot be walked.
bool findModuleFiles(const std::string& folder, const std::vector<std::string>& extensions,
                     std::vector<ModuleFile>& files, platform::ErrorText& error);

/// The names of the common modules among `files`, each once, in their order.
std::vector<Text> commonModuleNames(const std::vector<ModuleFile>& files);

}  // namespace brenn::configuration
