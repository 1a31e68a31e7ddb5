// The modules of one version of a configuration, gathered once from what a command is given:
// module files, folders, lists of paths, containers and saved JSON Lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "configuration/sources/module_files.h"
#include "configuration/sources/module_identity.h"

namespace brenn::configuration {

/// Where the modules come from; every path is UTF-8.
struct SourceSettings {
  /// Module files, folders, containers (*.cf) and saved JSON Lines (with savedLines or when the
  /// first file is named *.json or *.jsonl).
  std::vector<std::string> operands;
  /// Files with one operand a line; "-" is the standard input.
  std::vector<std::string> filesFrom;
  /// In folders, the files with one of these extensions are modules too.
  std::vector<std::string> extensions;
  /// Folders whose common modules are registered, or files listing their names one a line.
  std::vector<std::string> commonModulesFrom;
  /// Common modules registered by name.
  std::vector<std::string> commonModules;
  /// The files are saved JSON Lines whatever their names.
  bool savedLines = false;
  /// Threads that look at the operands; 0 is one per processor.
  unsigned jobs = 0;
};

/// One module to analyse.
struct SourceModule {
  /// The file's path; for a container's module the container's path joined to the file name tarvik
  /// gives it (joinPath), so that its identity is the one of tarvik's output.
  std::string path;
  ModuleIdentity identity;
  /// The module's text when the source held it (a container's module); a file is read when its
  /// turn comes.
  std::optional<std::string> bytes;
  /// Why a container could not give the module's text; the module then failed, under the path
  /// and identity its file would have had.
  Text unreadReason;
};

struct ModuleSources {
  /// Each module once, in the operands' order.
  std::vector<SourceModule> modules;
  /// The operands were saved JSON Lines, these files, read back in place of modules.
  bool savedLines = false;
  std::vector<std::string> savedLineFiles;
  /// The common modules' names: those given, those listed, those under the folders and those
  /// among the modules.
  std::vector<Text> commonModules;
  /// "PATH: warning: TEXT" for each module met again.
  std::vector<std::string> warnings;
  /// The module files of layouts not known that the folders held and no extension took.
  std::vector<std::string> unrecognised;
};

/// The module files named by the operands and the lists, folders walked for their modules; false
/// with "PATH: message" for an operand or list that cannot be read.
bool gatherModuleFiles(const SourceSettings& settings, FolderWalk& walk, std::string& error);

/// Appends to `names` the common modules given, those listed in the files or found under the
/// folders of `commonModulesFrom`, and those among `files`.
bool gatherCommonModules(const SourceSettings& settings, const std::vector<ModuleFile>& files,
                         std::vector<Text>& names, std::string& error);

/// The sources of `settings`: module files and containers' modules, each identity once, or saved
/// JSON Lines; false with "PATH: message" for the first that cannot be read.
bool gatherSources(const SourceSettings& settings, ModuleSources& sources, std::string& error);

}  // namespace brenn::configuration
