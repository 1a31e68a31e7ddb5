// The module files of a configuration found in folders, each with the module it holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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

/// `name` (UTF-8, "/" between its folders) under `folder`, joined and separated by the system's
/// separator throughout, as the system writes paths: "cfg/CommonModules/Склад" on Linux,
/// "Z:\cfg\CommonModules\Склад" on Windows.
std::string joinPath(std::string folder, std::string_view name);

/// The module file `path` (UTF-8), its identity told from the path.
ModuleFile moduleFileAt(const std::string& path, int64_t size = -1);

/// What a walk of folders found.
struct FolderWalk {
  /// The module files, each folder's in byte order of their paths within it.
  std::vector<ModuleFile> files;
  /// The module files of a layout not known (see isModuleFileName) that no extension took, so
  /// left out, in the same order.
  std::vector<std::string> unrecognised;
};

/// Appends the module files under `folder` (UTF-8) to `walk`, walked recursively without following
/// symbolic links: the modules the exported-to-files layout places whatever their extension, the
/// *.txt files and those with one of `extensions` ("src" or ".src"), their paths joined to the
/// folder by joinPath; up to `threads` folders are listed at once. False with the message when
/// the folder cannot be walked.
bool findModuleFiles(const std::string& folder, const std::vector<std::string>& extensions,
                     unsigned threads, FolderWalk& walk, platform::ErrorText& error);

/// "3 files not recognised as modules: A, B, C", the first few named; empty for none.
std::string unrecognisedNote(const std::vector<std::string>& unrecognised);

/// The names of the common modules among `files`, each once, in their order.
std::vector<Text> commonModuleNames(const std::vector<ModuleFile>& files);

}  // namespace brenn::configuration
