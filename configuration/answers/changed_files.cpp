// Changed files: each module's path matched against the list once.
#include "configuration/answers/changed_files.h"

#include <algorithm>

namespace brenn::configuration {
namespace {

// The path with '/' for every separator, as git writes paths on every system.
std::string withSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// `file` and `changed` both with slashes.
bool named(const std::string& file, const std::string& changed) {
  if (file == changed)
    return true;
  // The path's end after a folder, or a container's path before its module's file name.
  const bool ending = file.size() > changed.size() &&
                      file.compare(file.size() - changed.size(), changed.size(), changed) == 0 &&
                      file[file.size() - changed.size() - 1] == '/';
  const bool container = file.size() > changed.size() &&
                         file.compare(0, changed.size(), changed) == 0 &&
                         file[changed.size()] == '/';
  return ending || container;
}

}  // namespace

std::vector<std::string> changedFilesIn(std::string_view list) {
  std::vector<std::string> changed;
  for (size_t begin = 0; begin < list.size();) {
    size_t end = list.find('\n', begin);
    if (end == std::string_view::npos)
      end = list.size();
    std::string_view line = list.substr(begin, end - begin);
    begin = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.substr(0, 2) == "./" || line.substr(0, 2) == ".\\")
      line.remove_prefix(2);
    if (!line.empty())
      changed.push_back(withSlashes(std::string(line)));
  }
  return changed;
}

std::vector<Problem> problemsInFiles(std::vector<Problem> problems,
                                     const std::vector<ModuleSummary>& modules,
                                     const std::vector<std::string>& changed) {
  std::vector<bool> kept(modules.size(), false);
  for (size_t m = 0; m < modules.size(); ++m) {
    const std::string file = withSlashes(modules[m].file);
    kept[m] = std::any_of(changed.begin(), changed.end(),
                          [&](const std::string& path) { return named(file, path); });
  }
  problems.erase(std::remove_if(problems.begin(), problems.end(),
                                [&](const Problem& problem) { return !kept[problem.module]; }),
                 problems.end());
  return problems;
}

}  // namespace brenn::configuration
