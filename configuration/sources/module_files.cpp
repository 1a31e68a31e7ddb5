// Module files: the folder walk over std::filesystem, with error codes instead of exceptions.
#include "configuration/sources/module_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "configuration/sources/module_identity.h"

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

bool walkFolder(const std::string& folder, const std::vector<std::string>& extensions,
                std::vector<std::string>& files, platform::ErrorText& error) {
  std::error_code failure;
  fs::recursive_directory_iterator walk(fs::u8path(folder), failure);
  std::vector<std::string> found;
  for (; !failure && walk != fs::recursive_directory_iterator(); walk.increment(failure)) {
    const fs::directory_entry& entry = *walk;
    std::error_code ignored;
    if (entry.is_symlink(ignored) || !entry.is_regular_file(ignored))
      continue;
    const std::string relative =
        entry.path().lexically_relative(fs::u8path(folder)).generic_u8string();
    const std::string path = folder + (folder.back() == '/' ? "" : "/") + relative;
    if (isLayoutModule(identifyModule(platform::utf8ToUtf16(path))) ||
        hasExtension(entry.path(), extensions))
      found.push_back(path);
  }
  if (failure)
    return error.fail(u"%s: %s", platform::utf8ToUtf16(folder),
                      platform::utf8ToUtf16(failure.message()));
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
  return true;
}

}  // namespace

bool isFolder(const std::string& path) {
  std::error_code failure;
  return fs::is_directory(fs::u8path(path), failure);
}

bool collectModuleFiles(const std::vector<std::string>& operands,
                        const std::vector<std::string>& extensions, std::vector<std::string>& files,
                        platform::ErrorText& error) {
  for (const std::string& operand : operands) {
    if (!isFolder(operand))
      files.push_back(operand);
    else if (!walkFolder(operand, extensions, files, error))
      return false;
  }
  return true;
}

std::vector<std::string> listLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (!line.empty())
      lines.emplace_back(line);
    begin = end + 1;
  }
  return lines;
}

std::vector<Text> commonModuleNames(const std::vector<std::string>& files) {
  std::vector<Text> names;
  for (const std::string& file : files) {
    const ModuleIdentity identity = identifyModule(platform::utf8ToUtf16(file));
    if (identity.role() != ModuleRole::Common)
      continue;
    if (std::none_of(names.begin(), names.end(),
                     [&](const Text& name) { return sameName(name, identity.object); }))
      names.push_back(identity.object);
  }
  return names;
}

}  // namespace brenn::configuration
