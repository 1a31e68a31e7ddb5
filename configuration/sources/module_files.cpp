// Module files: the files platform::findFiles finds under a folder, kept where they are modules.
#include "configuration/sources/module_files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/file.h"
#include "platform/file_system_path.h"
#include "platform/folder_walk.h"

namespace brenn::configuration {
namespace {

namespace fs = std::filesystem;

// Turns a folder into a sorted list of module files and offers helpers that work on such lists.
// The walk's relative paths are joined to the folder, identified from their text, and then kept,
// noted as unrecognised or dropped. A known layout is enough to keep a file; the extension test
// here matters for the others, and it accepts .txt whatever the caller asks for.
bool hasExtension(const fs::path& path, const std::vector<std::string>& extensions) {
  const Text extension = platform::pathText(path.extension());
  if (sameName(extension, u".txt"))
    return true;
  for (const std::string& wanted : extensions) {
    // Both "src" and ".src" become ".src", since path.extension() includes the dot.
    const std::string dotted = wanted.rfind('.', 0) == 0 ? wanted : "." + wanted;
    if (sameName(extension, platform::utf8ToUtf16(dotted)))
      return true;
  }
  return false;
}

}  // namespace

std::string joinPath(std::string folder, std::string_view name) {
  constexpr char kSeparator = static_cast<char>(fs::path::preferred_separator);
  // A folder already ending in a separator gets no second one, and an empty folder leaves the name
  // relative. "/" is tested as well because it may end a folder on Windows, where it is not the
  // preferred separator.
  if (!folder.empty() && folder.back() != '/' && folder.back() != kSeparator)
    folder += kSeparator;
  folder += name;
  // Runs over the whole result, so slashes in the given folder are changed too; where the
  // separator is "/" this changes nothing.
  std::replace(folder.begin(), folder.end(), '/', kSeparator);
  return folder;
}

ModuleFile moduleFileAt(const std::string& path, int64_t size) {
  return {path, identifyModule(platform::utf8ToUtf16(path)), size};
}

bool findModuleFiles(const std::string& folder, const std::vector<std::string>& extensions,
                     unsigned threads, FolderWalk& walk, platform::ErrorText& error) {
  std::vector<Text> paths;
  if (!platform::findFiles(platform::pathFromBytes(folder), threads, paths))
    return error.fail(u"%s: %s", platform::utf8ToUtf16(folder), platform::errorDescription(errno));
  // Gathered apart from walk so that the sorts below order this folder's files alone and leave
  // those of earlier folders in place.
  FolderWalk found;
  for (const Text& path : paths) {
    ModuleFile file = moduleFileAt(joinPath(folder, platform::pathToBytes(path)));
    const bool taken = hasExtension(platform::fileSystemPath(path), extensions);
    // With extension "dat", Ext/OtherModule.dat is kept although it has no kind; Ext/NewModule.brn
    // goes to unrecognised, and Ext/Predefined.xml is in neither list.
    if (file.identity.kind || taken)
      found.files.push_back(std::move(file));
    else if (isModuleFileName(platform::utf8ToUtf16(file.path)))
      found.unrecognised.push_back(std::move(file.path));
  }
  // Makes the result independent of the order in which findFiles gave the paths. Bytes are
  // compared, so "Documents" comes before "a".
  std::sort(found.files.begin(), found.files.end(),
            [](const ModuleFile& a, const ModuleFile& b) { return a.path < b.path; });
  std::sort(found.unrecognised.begin(), found.unrecognised.end());
  walk.files.insert(walk.files.end(), std::make_move_iterator(found.files.begin()),
                    std::make_move_iterator(found.files.end()));
  walk.unrecognised.insert(walk.unrecognised.end(),
                           std::make_move_iterator(found.unrecognised.begin()),
                           std::make_move_iterator(found.unrecognised.end()));
  return true;
}

std::string unrecognisedNote(const std::vector<std::string>& unrecognised) {
  constexpr size_t kNamed = 3;
  if (unrecognised.empty())
    return std::string();
  std::string note = std::to_string(unrecognised.size()) +
                     (unrecognised.size() == 1 ? " file not recognised as a module: "
                                               : " files not recognised as modules: ");
  // Four paths a, b, c, d give "a, b, c" here and ", ..." below, while the count in front stays 4.
  for (size_t i = 0; i < unrecognised.size() && i < kNamed; ++i)
    note += (i ? ", " : "") + unrecognised[i];
  if (unrecognised.size() > kNamed)
    note += ", ...";
  return note;
}

std::vector<Text> commonModuleNames(const std::vector<ModuleFile>& files) {
  std::vector<Text> names;
  for (const ModuleFile& file : files) {
    // A file of no kind has the role Unknown and is passed over here.
    if (file.identity.role() != ModuleRole::Common)
      continue;
    // Names differing only in letter case count as one, and the spelling met first is kept.
    if (std::none_of(names.begin(), names.end(),
                     [&](const Text& name) { return sameName(name, file.identity.object); }))
      names.push_back(file.identity.object);
  }
  return names;
}

}  // namespace brenn::configuration
