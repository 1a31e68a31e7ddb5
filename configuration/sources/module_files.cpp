// Module files: the folder walk over std::filesystem, with error codes instead of exceptions.
#include "configuration/sources/module_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace brenn::configuration {
namespace {

namespace fs = std::filesystem;

bool isLayoutModule(const ModuleIdentity& identity) {
  return identity.kind && (identity.module == u"Form" || identity.module.rfind(u"Forms.", 0) == 0 ||
                           !canonicalModuleWord(identity.module).empty());
}

bool hasExtension(const fs::path& path, const std::vector<std::string>& extensions) {
  const Text extension = platform::utf8ToUtf16(path.extension().u8string());
  if (sameName(extension, u".txt"))
    return true;
  for (const std::string& wanted : extensions) {
    const std::string dotted = wanted.rfind('.', 0) == 0 ? wanted : "." + wanted;
    if (sameName(extension, platform::utf8ToUtf16(dotted)))
      return true;
  }
  return false;
}

}  // namespace

ModuleFile moduleFileAt(const std::string& path, int64_t size) {
  return {path, identifyModule(platform::utf8ToUtf16(path)), size};
}

bool findModuleFiles(const std::string& folder, const std::vector<std::string>& extensions,
                     std::vector<ModuleFile>& files, platform::ErrorText& error) {
  std::error_code failure;
  fs::recursive_directory_iterator walk(fs::u8path(folder), failure);
  std::vector<ModuleFile> found;
  for (; !failure && walk != fs::recursive_directory_iterator(); walk.increment(failure)) {
    const fs::directory_entry& entry = *walk;
    std::error_code ignored;
    if (entry.is_symlink(ignored) || !entry.is_regular_file(ignored))
      continue;
    const std::string relative =
        entry.path().lexically_relative(fs::u8path(folder)).generic_u8string();
    ModuleFile file = moduleFileAt(folder + (folder.back() == '/' ? "" : "/") + relative);
    if (isLayoutModule(file.identity) || hasExtension(entry.path(), extensions))
      found.push_back(std::move(file));
  }
  if (failure)
    return error.fail(u"%s: %s", platform::utf8ToUtf16(folder),
                      platform::utf8ToUtf16(failure.message()));
  std::sort(found.begin(), found.end(),
            [](const ModuleFile& a, const ModuleFile& b) { return a.path < b.path; });
  files.insert(files.end(), std::make_move_iterator(found.begin()),
               std::make_move_iterator(found.end()));
  return true;
}

std::vector<Text> commonModuleNames(const std::vector<ModuleFile>& files) {
  std::vector<Text> names;
  for (const ModuleFile& file : files) {
    if (file.identity.role() != ModuleRole::Common)
      continue;
    if (std::none_of(names.begin(), names.end(),
                     [&](const Text& name) { return sameName(name, file.identity.object); }))
      names.push_back(file.identity.object);
  }
  return names;
}

}  // namespace brenn::configuration
