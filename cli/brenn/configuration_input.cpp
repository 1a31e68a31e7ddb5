// Configuration input: operand lists, the common modules' names, then the analysis on several
// threads, each module's summary in its own slot.
#include "cli/brenn/configuration_input.h"

#include <atomic>
#include <iostream>
#include <iterator>

#include "cli/brenn/json_snapshot.h"
#include "cli/brenn/parallel_runner.h"
#include "config/module_analysis.h"
#include "config/module_files.h"
#include "platform/letters.h"

namespace brenn::cli {
namespace {

bool readList(const std::string& path, std::string& text, std::ostream& err) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  platform::ErrorText error;
  if (config::readFileBytes(path, text, error))
    return true;
  err << "brenn: " << path << ": " << platform::utf16ToUtf8(error.text()) << "\n";
  return false;
}

bool isSnapshotName(const std::string& path) {
  const platform::Text name = platform::utf8ToUtf16(path);
  auto endsWith = [&](platform::TextView suffix) {
    return name.size() >= suffix.size() &&
           config::sameName(platform::TextView(name).substr(name.size() - suffix.size()), suffix);
  };
  return endsWith(u".json") || endsWith(u".jsonl");
}

bool readSnapshots(const std::vector<std::string>& files,
                   std::vector<config::ModuleSummary>& modules, std::ostream& err) {
  for (const std::string& file : files) {
    std::string text;
    std::string error;
    if (!readList(file, text, err))
      return false;
    if (!readJsonSnapshot(text, file, modules, error)) {
      err << "brenn: " << error << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace

bool moduleFilesOf(const std::vector<std::string>& operands,
                   const std::vector<std::string>& filesFrom,
                   const std::vector<std::string>& extensions, std::vector<std::string>& files,
                   std::ostream& err) {
  std::vector<std::string> all = operands;
  for (const std::string& list : filesFrom) {
    std::string text;
    if (!readList(list, text, err))
      return false;
    for (const std::string& line : config::listLines(text))
      all.push_back(line);
  }
  platform::ErrorText error;
  if (!config::collectModuleFiles(all, extensions, files, error)) {
    err << "brenn: " << platform::utf16ToUtf8(error.text()) << "\n";
    return false;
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
    if (!config::isFolder(path)) {
      std::string text;
      if (!readList(path, text, err))
        return false;
      for (const std::string& name : config::listLines(text))
        names.push_back(name);
      continue;
    }
    platform::ErrorText error;
    if (!config::collectModuleFiles({path}, extensions, listed, error)) {
      err << "brenn: " << platform::utf16ToUtf8(error.text()) << "\n";
      return false;
    }
  }
  for (const platform::Text& name : config::commonModuleNames(listed))
    names.push_back(platform::utf16ToUtf8(name));
  return true;
}

bool loadConfiguration(const std::vector<std::string>& operands,
                       const ConfigurationOptions& options,
                       std::vector<config::ModuleSummary>& modules, std::ostream& err) {
  std::vector<std::string> files;
  if (!moduleFilesOf(operands, options.filesFrom, options.extensions, files, err))
    return false;
  if (options.fromJson || (!files.empty() && isSnapshotName(files.front())))
    return readSnapshots(files, modules, err);
  config::AnalysisSettings settings;
  settings.is82 = options.is82;
  std::vector<std::string> names = options.commonModules;
  if (!commonModuleNamesOf(files, options.commonModulesFrom, options.extensions, names, err))
    return false;
  for (const std::string& name : names)
    settings.commonModules.push_back(platform::utf8ToUtf16(name));
  modules.assign(files.size(), {});
  std::atomic<bool> readable{true};
  const FileTask task = [&](size_t index, std::ostream&, std::ostream& fileErr) {
    platform::ErrorText error;
    if (!config::analyseModuleFile(files[index], settings, modules[index], error)) {
      fileErr << "brenn: " << files[index] << ": " << platform::utf16ToUtf8(error.text()) << "\n";
      readable = false;
      return false;
    }
    if (!modules[index].parsed)
      fileErr << files[index] << ": error: " << platform::utf16ToUtf8(modules[index].error) << "\n";
    return modules[index].parsed;
  };
  std::ostream none(nullptr);
  runInOrder(files.size(), options.jobs ? options.jobs : defaultJobs(), task, none, err);
  return readable;
}

}  // namespace brenn::cli
