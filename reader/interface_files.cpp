// Grouping calls by interface name and writing them as UTF-8 files with CR LF line ends.
#include "reader/interface_files.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "platform/file.h"
#include "reader/path_rules.h"

namespace tarvik {
namespace {

// The calls of one interface name, in call order, and the last interface of that name in list
// order: every interface of the name opens (and truncates) the file, the last one fills it, so
// the file ends as if each had written all the calls and the bytes written stay linear.
struct CallGroup {
  std::vector<uint32_t> calls;
  size_t lastInterface = 0;
};

using CallGroups = std::unordered_map<platform::TextView, CallGroup>;

bool isUnsafeInFileName(char16_t unit) {
  return unit == u'/' || unit == u'\\' || unit < 0x20 || unit == 0x7F ||
         (kColonSeparatesPaths && unit == u':');
}

CallGroups groupByInterfaceName(const std::vector<ObjectRef>& interfaces,
                                const std::vector<InterfaceCall>& calls) {
  CallGroups groups;
  for (uint32_t i = 0; i < calls.size(); ++i)
    groups[interfaces[calls[i].interfaceIndex].name].calls.push_back(i);
  for (size_t i = 0; i < interfaces.size(); ++i) {
    const auto group = groups.find(interfaces[i].name);
    if (group != groups.end())
      group->second.lastInterface = i;
  }
  return groups;
}

std::string fileContents(const std::vector<InterfaceCall>& calls,
                         const std::vector<uint32_t>& group) {
  std::string contents = "\xEF\xBB\xBF";
  for (const uint32_t call : group) {
    contents += platform::utf16ToUtf8(calls[call].callText);
    contents += "();\r\n";
  }
  return contents;
}

// A write or close that fails (a full disk, say) is a failure of the run, not a success.
bool writeFile(platform::TextView path, const std::string& contents, uint32_t& filesCreated,
               platform::ErrorText& error) {
  std::FILE* file = platform::openFile(path, "wb");
  if (!file) {
    error.assign(platform::errorDescription(errno));
    return false;
  }
  ++filesCreated;
  errno = 0;
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  const bool closed = std::fclose(file) == 0;
  if (written && closed)
    return true;
  error.assign(platform::errorDescription(errno != 0 ? errno : EIO));
  return false;
}

}  // namespace

platform::Text safeFileNamePart(platform::TextView name) {
  platform::Text safe(name);
  for (char16_t& unit : safe) {
    if (isUnsafeInFileName(unit))
      unit = u'_';
  }
  return safe;
}

platform::Text interfaceFilePath(platform::TextView outputDir, platform::TextView interfaceName) {
  platform::Text path(outputDir);
  path.push_back(kPathSeparator);
  path.append(u"Интерфейс.");
  path.append(safeFileNamePart(interfaceName));
  path.append(u".Модуль.txt");
  return path;
}

bool writeInterfaceFiles(platform::TextView outputDir, const std::vector<ObjectRef>& interfaces,
                         const std::vector<InterfaceCall>& calls, uint32_t& filesCreated,
                         platform::ErrorText& error) {
  filesCreated = 0;
  const CallGroups groups = groupByInterfaceName(interfaces, calls);
  for (size_t i = 0; i < interfaces.size(); ++i) {
    const auto group = groups.find(interfaces[i].name);
    if (group == groups.end())
      continue;
    const std::string contents =
        i == group->second.lastInterface ? fileContents(calls, group->second.calls) : "";
    if (!writeFile(interfaceFilePath(outputDir, interfaces[i].name), contents, filesCreated, error))
      return false;
  }
  return true;
}

}  // namespace tarvik
