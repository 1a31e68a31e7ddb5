// Grouping the interfaces by name and streaming their calls as UTF-8 with CR LF line ends.
#include "reader/interface_files.h"

#include <string>
#include <unordered_map>

namespace tarvik {
namespace {

// The places in the list of the interfaces of one name.
struct NameGroup {
  // A view, not a copy: the interface list must stay alive and unchanged while the groups are in
  // use.
  platform::TextView name;
  std::vector<uint32_t> positions;
};

// Groups whose interfaces make calls, in the order of their first place in the list.
std::vector<NameGroup> callingGroups(const ObjectList& interfaces,
                                     const std::vector<CallLines>& calls) {
  std::vector<NameGroup> groups;
  // Maps a name to its index in `groups`. For names А, Б, А the third lookup returns index 0,
  // giving the places {0, 2} and {1}.
  std::unordered_map<platform::TextView, size_t> groupOf;
  std::vector<bool> calling;
  for (uint32_t position = 0; position < interfaces.size(); ++position) {
    const platform::TextView name = interfaces.at(position).name;
    const auto [found, added] = groupOf.try_emplace(name, groups.size());
    if (added) {
      groups.push_back({name, {}});
      calling.push_back(false);
    }
    // Recorded even when this interface makes no calls, because another one of the same name may;
    // the group then keeps both places.
    groups[found->second].positions.push_back(position);
    if (calls[interfaces.objectAt(position)].callCount() != 0)
      calling[found->second] = true;
  }
  // Filtering waits until the whole list is read, since a later listing can be the first of its
  // name with calls.
  std::vector<NameGroup> kept;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (calling[i])
      kept.push_back(std::move(groups[i]));
  }
  return kept;
}

class CallWriter {
 public:
  CallWriter(const ObjectList& modules, OutputFiles& output) : modules_(modules), output_(output) {
    // The names are converted to UTF-8 once, by object index, rather than again for each call
    // written.
    moduleNames_.reserve(modules.objects().size());
    for (const ObjectList::Object& module : modules.objects())
      moduleNames_.push_back(platform::utf16ToUtf8(module.name));
  }

  void write(const CallLines& lines) {
    // The indexes stored in the call lines refer to the module list they were extracted with, so
    // `modules_` has to be that list.
    lines.forEachCall(modules_, scratch_, [this](uint32_t module, std::string_view procedure) {
      output_.write(moduleNames_[module]);
      output_.write(".");
      output_.write(procedure);
      output_.write("();\r\n");
    });
  }

 private:
  const ObjectList& modules_;
  OutputFiles& output_;
  std::vector<std::string> moduleNames_;
  std::vector<uint32_t> scratch_;
};

}  // namespace

bool writeInterfaceFiles(const ObjectList& interfaces, const std::vector<CallLines>& calls,
                         const ObjectList& modules, OutputFiles& output,
                         InterfaceFilesWritten& written, platform::ErrorText& error) {
  written = {};
  const std::vector<NameGroup> groups = callingGroups(interfaces, calls);
  std::vector<platform::TextView> names;
  for (const NameGroup& group : groups)
    names.push_back(group.name);
  // The namer gets the names before the first file is opened, so that a number it adds can avoid a
  // plain name that comes later. Interfaces without calls are not among them.
  FileNamer namer(kInterfaceFilePrefix, names);
  CallWriter writer(modules, output);
  for (const NameGroup& group : groups) {
    bool renamed = false;
    const platform::Text fileName = namer.next(group.name, renamed);
    if (!output.begin(fileName, error))
      return false;
    // Counted once the file has been opened, so a failure in begin leaves its listings out.
    written.filesCreated += static_cast<uint32_t>(group.positions.size());
    output.write("\xEF\xBB\xBF");
    // An interface listed twice has two places with one object, so its calls are written twice.
    for (const uint32_t position : group.positions)
      writer.write(calls[interfaces.objectAt(position)]);
    if (!output.end(error))
      return false;
    // Noted after end has succeeded, so a file that failed is not reported as renamed.
    if (renamed)
      written.renamed.push_back({u"Интерфейс " + platform::Text(group.name), fileName});
  }
  return true;
}

}  // namespace tarvik
