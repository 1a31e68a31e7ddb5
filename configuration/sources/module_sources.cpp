// Module sources: the operands looked at on a few threads, folders walked, containers read into
// memory, and the common modules' names gathered from all of them.
#include "configuration/sources/module_sources.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "configuration/sources/identity_set.h"
#include "configuration/sources/path_lists.h"
#include "platform/file.h"
#include "platform/parallel_for.h"
#include "platform/parallel_runner.h"
#include "reader/cf_format.h"
#include "reader/configuration_modules.h"

namespace brenn::configuration {
namespace {

bool endsWith(const std::string& path, TextView suffix) {
  const Text name = platform::utf8ToUtf16(path);
  return name.size() >= suffix.size() &&
         sameName(TextView(name).substr(name.size() - suffix.size()), suffix);
}

bool isSavedLinesName(const std::string& path) {
  return endsWith(path, u".json") || endsWith(path, u".jsonl");
}

// A container begins with its signature word and its first page's header; a module's text never
// does (0xFF is no byte of UTF-8, and a module in Windows-1251 would begin with "яяя" and DEL).
bool startsAsContainer(const std::string& path) {
  FILE* file = platform::openFile(platform::pathFromBytes(path), "rb");
  if (!file)
    return false;
  unsigned char head[tarvik::kFileHeaderSize + 2];
  const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
  std::fclose(file);
  return read && head[0] == 0xFF && head[1] == 0xFF && head[2] == 0xFF && head[3] == 0x7F &&
         head[tarvik::kFileHeaderSize] == '\r' && head[tarvik::kFileHeaderSize + 1] == '\n';
}

// Named .cf, or a file of no known kind that begins as a container (an extension's, a copy under
// another name), which must not be read as a module's text. The module files are never folders,
// whatever their names.
bool isContainer(const ModuleFile& file) {
  return endsWith(file.path, u".cf") || (!file.identity.kind && startsAsContainer(file.path));
}

// A module of the container, named "<container>/<its file name>" as tarvik's files are.
SourceModule containerModule(const std::string& container, TextView fileName) {
  const std::string file = joinPath(container, platform::utf16ToUtf8(fileName));
  return {file, identifyModule(platform::utf8ToUtf16(file)), std::nullopt, {}};
}

// The container's common modules, those it could not give, and its interface call files.
bool readContainer(const std::string& path, ModuleSources& sources, std::string& error) {
  tarvik::ConfigurationModules container;
  platform::ErrorText failure;
  if (!tarvik::readConfigurationModules(platform::pathFromBytes(path), container, failure)) {
    // A container under another name than .cf that lacks what a configuration's holds is most
    // likely the container of something else.
    error = path + (endsWith(path, u".cf") ? ": " : ": a container, but not a configuration's: ") +
            platform::utf16ToUtf8(failure.text());
    return false;
  }
  for (tarvik::ModuleText& module : container.commonModules) {
    sources.modules.push_back(containerModule(path, module.fileName));
    sources.modules.back().bytes = std::move(module.bytes);
  }
  for (tarvik::UnreadModule& module : container.unread) {
    sources.modules.push_back(containerModule(path, module.fileName));
    sources.modules.back().unreadReason = std::move(module.warning);
  }
  for (tarvik::ModuleText& module : container.interfaces) {
    sources.modules.push_back(containerModule(path, module.fileName));
    sources.modules.back().bytes = std::move(module.bytes);
  }
  return true;
}

// Looks at the paths of one folder contend in the file system past a few threads, and a thread
// costs more to start than a hundred looks: 3 000 looks took 5.4 ms on one thread, about 2 on
// four or eight, and 3.4 on fifteen.
constexpr unsigned kLookingThreads = 4;
constexpr size_t kLooksPerThread = 256;
// Listings of folders contend sooner. Under Wine the 4 600 folders of 2 000 modules took 1.2 s
// on one thread and 0.73 on two or four while the machine had idle processors; on a busy one
// 0.35 s on one, 0.38 on two and 0.44 to 0.53 on four: Wine lists one folder at a time, each
// listing waiting on its one server.
constexpr unsigned kListingThreads = 2;

// The threads of `most` at most for `jobs` (0 for the default).
unsigned threadsFor(unsigned jobs, unsigned most) {
  return std::min(jobs ? jobs : platform::defaultJobs(), most);
}

// What each path names. Every look is a system call of its own, and a command line of thousands
// of files would have them made one after another before the first file is analysed.
std::vector<platform::PathKind> pathKinds(const std::vector<std::string>& paths, unsigned jobs) {
  std::vector<platform::PathKind> kinds(paths.size());
  const size_t threads =
      std::min<size_t>(threadsFor(jobs, kLookingThreads), paths.size() / kLooksPerThread + 1);
  platform::forEachIndex(paths.size(), static_cast<unsigned>(threads), [&](size_t index) {
    kinds[index] = platform::pathKind(platform::pathFromBytes(paths[index]));
  });
  return kinds;
}

// A module met again, in a second operand or the same one given twice, is left out.
void keepFirstOfEachIdentity(ModuleSources& sources) {
  IdentitySet taken;
  std::vector<SourceModule> kept;
  for (SourceModule& module : sources.modules) {
    if (taken.admit(module.identity, module.path, sources.warnings))
      kept.push_back(std::move(module));
  }
  sources.modules = std::move(kept);
}

}  // namespace

bool gatherModuleFiles(const SourceSettings& settings, FolderWalk& walk, std::string& error) {
  std::vector<std::string> all = settings.operands;
  for (const std::string& list : settings.filesFrom) {
    std::string text;
    if (!readList(list, text, error))
      return false;
    for (std::string& line : listLines(text))
      all.push_back(std::move(line));
  }
  // The one look that tells a file from a folder gives the file's size too.
  const std::vector<platform::PathKind> kinds = pathKinds(all, settings.jobs);
  for (size_t i = 0; i < all.size(); ++i) {
    if (!kinds[i].isFolder) {
      walk.files.push_back(moduleFileAt(all[i], kinds[i].fileSize));
      continue;
    }
    platform::ErrorText failure;
    if (!findModuleFiles(all[i], settings.extensions, threadsFor(settings.jobs, kListingThreads),
                         walk, failure)) {
      error = platform::utf16ToUtf8(failure.text());
      return false;
    }
  }
  return true;
}

bool gatherCommonModules(const SourceSettings& settings, const std::vector<ModuleFile>& files,
                         std::vector<Text>& names, std::string& error) {
  for (const std::string& name : settings.commonModules)
    names.push_back(platform::utf8ToUtf16(name));
  FolderWalk found{files, {}};
  for (const std::string& path : settings.commonModulesFrom) {
    // A file given here is a list of names, not a module.
    if (!platform::pathKind(platform::pathFromBytes(path)).isFolder) {
      std::string text;
      if (!readList(path, text, error))
        return false;
      for (const std::string& name : listLines(text))
        names.push_back(platform::utf8ToUtf16(name));
      continue;
    }
    platform::ErrorText failure;
    if (!findModuleFiles(path, settings.extensions, threadsFor(settings.jobs, kListingThreads),
                         found, failure)) {
      error = platform::utf16ToUtf8(failure.text());
      return false;
    }
  }
  for (Text& name : commonModuleNames(found.files))
    names.push_back(std::move(name));
  return true;
}

bool gatherSources(const SourceSettings& settings, ModuleSources& sources, std::string& error) {
  // A module of a configuration is known by its path, which the standard input has none of.
  const std::vector<std::string>& operands = settings.operands;
  if (!settings.savedLines && std::find(operands.begin(), operands.end(), "-") != operands.end()) {
    error =
        "-: modules are read from files and folders, not from the standard input; saved "
        "JSON Lines are, with --from-json";
    return false;
  }
  FolderWalk walk;
  if (!gatherModuleFiles(settings, walk, error))
    return false;
  sources.unrecognised = std::move(walk.unrecognised);
  if (settings.savedLines || (!walk.files.empty() && isSavedLinesName(walk.files.front().path))) {
    sources.savedLines = true;
    for (ModuleFile& file : walk.files)
      sources.savedLineFiles.push_back(std::move(file.path));
    return true;
  }
  for (ModuleFile& file : walk.files) {
    if (isContainer(file)) {
      if (!readContainer(file.path, sources, error))
        return false;
      continue;
    }
    sources.modules.push_back({std::move(file.path), std::move(file.identity), std::nullopt});
  }
  keepFirstOfEachIdentity(sources);
  // Only the common modules among the sources name common modules.
  std::vector<ModuleFile> common;
  for (const SourceModule& module : sources.modules) {
    if (module.identity.role() == ModuleRole::Common)
      common.push_back({module.path, module.identity});
  }
  return gatherCommonModules(settings, common, sources.commonModules, error);
}

}  // namespace brenn::configuration
