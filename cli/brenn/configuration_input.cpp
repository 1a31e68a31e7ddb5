// Configuration input: operand lists, the common modules' names, then the analysis on several
// threads, each module's summary in its own slot.
#include "cli/brenn/configuration_input.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>

#include "cli/brenn/json_snapshot.h"
#include "cli/brenn/progress_line.h"
#include "configuration/analysis/module_analysis.h"
#include "configuration/sources/module_files.h"
#include "platform/file.h"
#include "platform/letters.h"
#include "platform/parallel_for.h"
#include "platform/parallel_runner.h"
#include "reader/configuration_modules.h"

namespace brenn::cli {
namespace {

bool readList(const std::string& path, std::string& text, std::ostream& err) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  platform::ErrorText error;
  if (configuration::readFileBytes(path, text, error))
    return true;
  err << "brenn: " << path << ": " << platform::utf16ToUtf8(error.text()) << "\n";
  return false;
}

bool endsWith(const std::string& path, platform::TextView suffix) {
  const platform::Text name = platform::utf8ToUtf16(path);
  return name.size() >= suffix.size() &&
         configuration::sameName(platform::TextView(name).substr(name.size() - suffix.size()),
                                 suffix);
}

bool isSnapshotName(const std::string& path) {
  return endsWith(path, u".json") || endsWith(path, u".jsonl");
}

// A module to analyse: a file, read when its turn comes, or a text read out of a container.
struct ModuleSource {
  std::string file;
  std::optional<std::string> bytes;
};

// The container's common modules and interface call files, each named "<container>/<the file
// name tarvik gives it>", so that its identity is the one of tarvik's output.
bool readContainer(const std::string& path, std::vector<ModuleSource>& sources, std::ostream& err) {
  tarvik::ConfigurationModules container;
  platform::ErrorText error;
  if (!tarvik::readConfigurationModules(platform::utf8ToUtf16(path), container, error)) {
    err << "brenn: " << path << ": " << platform::utf16ToUtf8(error.text()) << "\n";
    return false;
  }
  for (const platform::Text& warning : container.warnings)
    err << "brenn: " << path << ": warning: " << platform::utf16ToUtf8(warning) << "\n";
  for (std::vector<tarvik::ModuleText>* list : {&container.commonModules, &container.interfaces}) {
    for (tarvik::ModuleText& module : *list)
      sources.push_back(
          {path + "/" + platform::utf16ToUtf8(module.fileName), std::move(module.bytes)});
  }
  return true;
}

// The size of a module's text, for the progress line; 0 when it cannot be told.
uint64_t sizeOf(const ModuleSource& source) {
  if (source.bytes)
    return source.bytes->size();
  std::error_code failure;
  const std::uintmax_t size =
      std::filesystem::file_size(std::filesystem::u8path(source.file), failure);
  return failure ? 0 : size;
}

// Every source analysed on up to `jobs` threads, each summary in its own slot, each counted on
// `progress` when there is one; false when a file could not be read.
bool analyse(const std::vector<ModuleSource>& sources,
             const configuration::AnalysisSettings& settings, unsigned jobs, ProgressLine* progress,
             std::vector<configuration::ModuleSummary>& modules, std::ostream& err) {
  modules.assign(sources.size(), {});
  std::atomic<bool> readable{true};
  const platform::FileTask task = [&](size_t index, std::ostream&, std::ostream& fileErr) {
    const ModuleSource& source = sources[index];
    configuration::ModuleSummary& module = modules[index];
    platform::ErrorText error;
    if (source.bytes) {
      module = configuration::analyseModuleBytes(source.file, *source.bytes, settings);
    } else if (!configuration::analyseModuleFile(source.file, settings, module, error)) {
      fileErr << "brenn: " << source.file << ": " << platform::utf16ToUtf8(error.text()) << "\n";
      readable = false;
      return false;
    }
    if (progress)
      progress->fileDone(sizeOf(source));
    if (!module.parsed)
      fileErr << source.file << ": error: " << platform::utf16ToUtf8(module.error) << "\n";
    return module.parsed;
  };
  std::ostream none(nullptr);
  platform::runInOrder(sources.size(), jobs ? jobs : platform::defaultJobs(), task, none, err);
  return readable;
}

bool readSnapshots(const std::vector<std::string>& files, unsigned jobs,
                   std::vector<configuration::ModuleSummary>& modules, std::ostream& err) {
  for (const std::string& file : files) {
    std::string text;
    std::string error;
    if (!readList(file, text, err))
      return false;
    if (!readJsonSnapshot(text, file, jobs ? jobs : platform::defaultJobs(), modules, error)) {
      err << "brenn: " << error << "\n";
      return false;
    }
  }
  return true;
}

// Looks at the paths of one folder contend in the file system past a few threads, and a thread
// costs more to start than a hundred looks: 3 000 looks took 5.4 ms on one thread, about 2 on
// four or eight, and 3.4 on fifteen.
constexpr unsigned kLookingThreads = 4;
constexpr size_t kLooksPerThread = 256;

// What each path names. Every look is a system call of its own, and a command line of thousands
// of files would have them made one after another before the first file is analysed.
std::vector<platform::PathKind> pathKinds(const std::vector<std::string>& paths, unsigned jobs) {
  std::vector<platform::PathKind> kinds(paths.size());
  const size_t threads = std::min<size_t>(
      {jobs ? jobs : platform::defaultJobs(), kLookingThreads, paths.size() / kLooksPerThread + 1});
  platform::forEachIndex(paths.size(), static_cast<unsigned>(threads), [&](size_t index) {
    kinds[index] = platform::pathKind(platform::pathFromBytes(paths[index]));
  });
  return kinds;
}

}  // namespace

bool moduleFilesOf(const std::vector<std::string>& operands,
                   const std::vector<std::string>& filesFrom,
                   const std::vector<std::string>& extensions, unsigned jobs,
                   std::vector<std::string>& files, std::ostream& err,
                   std::vector<int64_t>* sizes) {
  std::vector<std::string> all = operands;
  for (const std::string& list : filesFrom) {
    std::string text;
    if (!readList(list, text, err))
      return false;
    for (const std::string& line : configuration::listLines(text))
      all.push_back(line);
  }
  platform::ErrorText error;
  // The one look that tells a file from a folder gives the file's size too.
  const std::vector<platform::PathKind> kinds = pathKinds(all, jobs);
  for (size_t i = 0; i < all.size(); ++i) {
    const std::string& operand = all[i];
    const platform::PathKind& kind = kinds[i];
    if (!kind.isFolder) {
      files.push_back(operand);
      if (sizes)
        sizes->push_back(kind.fileSize);
      continue;
    }
    if (!configuration::collectModuleFiles({operand}, extensions, files, error)) {
      err << "brenn: " << platform::utf16ToUtf8(error.text()) << "\n";
      return false;
    }
    if (sizes)
      sizes->resize(files.size(), -1);
  }
  return true;
}

bool commonModuleNamesOf(const std::vector<std::string>& files,
                         const std::vector<std::string>& commonModulesFrom,
                         const std::vector<std::string>& extensions,
                         std::vector<std::string>& names, std::ostream& err) {
  std::vector<std::string> listed = files;
  for (const std::string& path : commonModulesFrom) {
    // A file given here is a list of names, not a module.
    if (!configuration::isFolder(path)) {
      std::string text;
      if (!readList(path, text, err))
        return false;
      for (const std::string& name : configuration::listLines(text))
        names.push_back(name);
      continue;
    }
    platform::ErrorText error;
    if (!configuration::collectModuleFiles({path}, extensions, listed, error)) {
      err << "brenn: " << platform::utf16ToUtf8(error.text()) << "\n";
      return false;
    }
  }
  for (const platform::Text& name : configuration::commonModuleNames(listed))
    names.push_back(platform::utf16ToUtf8(name));
  return true;
}

bool isContainer(const std::string& path) {
  return endsWith(path, u".cf") && !configuration::isFolder(path);
}

bool loadConfiguration(const std::vector<std::string>& operands,
                       const ConfigurationOptions& options, bool showProgress,
                       std::vector<configuration::ModuleSummary>& modules, std::ostream& err) {
  std::vector<std::string> files;
  if (!moduleFilesOf(operands, options.filesFrom, options.extensions, options.jobs, files, err))
    return false;
  if (options.fromJson || (!files.empty() && isSnapshotName(files.front())))
    return readSnapshots(files, options.jobs, modules, err);
  std::vector<ModuleSource> sources;
  for (const std::string& file : files) {
    if (!isContainer(file))
      sources.push_back({file, std::nullopt});
    else if (!readContainer(file, sources, err))
      return false;
  }
  std::vector<std::string> paths;
  for (const ModuleSource& source : sources)
    paths.push_back(source.file);
  std::vector<std::string> names = options.commonModules;
  if (!commonModuleNamesOf(paths, options.commonModulesFrom, options.extensions, names, err))
    return false;
  configuration::AnalysisSettings settings;
  settings.is82 = options.is82;
  for (const std::string& name : names)
    settings.commonModules.push_back(platform::utf8ToUtf16(name));
  std::optional<ProgressLine> progress;
  if (showProgress)
    progress.emplace(err, sources.size());
  return analyse(sources, settings, options.jobs, progress ? &*progress : nullptr, modules,
                 progress ? progress->err() : err);
}

}  // namespace brenn::cli
