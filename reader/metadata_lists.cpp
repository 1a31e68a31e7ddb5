// Parsing "root", the metadata text and info entries, as far as the reader relies on them.
#include "reader/metadata_lists.h"

#include "reader/line_reader.h"

namespace tarvik {
namespace {

// The last index examined, so up to 101 bytes are looked at.
constexpr size_t kRootScanEnd = 100;

// What one of the two lists is called in messages.
struct ListKind {
  platform::TextView classId;
  platform::TextView repeatedMessage;
  platform::TextView title;
};

constexpr ListKind kModuleList = {
    kModuleClassId, u"Повторно встретился список идентификаторов общих модулей", u"общих модулей"};
constexpr ListKind kInterfaceList = {
    kInterfaceClassId, u"Повторно встретился список идентификаторов интерфейсов", u"интерфейсов"};

// `at` is where the class identifier starts; the list is parsed from right behind it. `found` is
// set before parsing, and a second line with the same class identifier is an error even if its
// list is the same.
bool takeList(const ListKind& kind, platform::Text& line, size_t at, bool& found, ObjectList& list,
              platform::ErrorText& error) {
  if (found)
    return error.fail(kind.repeatedMessage);
  found = true;
  if (!parseIdList(line, at + kind.classId.size(), list))
    return error.fail(u"Ошибка при чтении строки со списком идентификаторов %s", kind.title);
  return true;
}

}  // namespace

// Keeps two numberings: objects, one per distinct identifier, and places, one per call. Adding A,
// B, A gives two objects, objectAt_ {0, 1, 0} and the places {0, 2} for A.
void ObjectList::add(platform::TextView id) {
  const auto [found, added] =
      index_.try_emplace(platform::Text(id), static_cast<uint32_t>(objects_.size()));
  if (added)
    objects_.push_back({platform::Text(id), {}, {}});
  objects_[found->second].positions.push_back(static_cast<uint32_t>(objectAt_.size()));
  objectAt_.push_back(found->second);
}

std::optional<platform::Text> parseRoot(std::string_view root) {
  // Signed, so that -1 can mean "not seen yet". In `{2,abc,` the first comma sets start to 3 and
  // the second sets end to 5, giving "abc". A closing brace before any comma leaves start at -1,
  // and the result is empty.
  long start = -1;
  long end = -1;
  for (size_t i = 0; i < root.size() && i <= kRootScanEnd; ++i) {
    if (root[i] == ',' && start < 0) {
      start = static_cast<long>(i) + 1;
    } else if (root[i] == ',' || root[i] == '}') {
      end = static_cast<long>(i) - 1;
      break;
    }
  }
  // Start must be below end, so a name has at least two bytes.
  if (start < 0 || end < 0 || start >= end)
    return std::nullopt;
  platform::Text name = platform::widen(root.substr(start, end - start + 1));
  return name.substr(0, name.find(u'\0'));
}

bool findIdLists(std::string_view metadata, ObjectList& modules, ObjectList& interfaces,
                 platform::ErrorText& error) {
  LineReader reader(metadata);
  bool modulesFound = false;
  bool interfacesFound = false;
  // Reading goes on after both lists are found, because a repeated list further down must still be
  // reported.
  while (reader.readLine()) {
    platform::Text& line = reader.line();
    // A line holding both class identifiers counts as the common-module line only.
    if (const size_t at = line.find(kModuleClassId); at != platform::Text::npos) {
      if (!takeList(kModuleList, line, at, modulesFound, modules, error))
        return false;
    } else if (const size_t at = line.find(kInterfaceClassId); at != platform::Text::npos) {
      if (!takeList(kInterfaceList, line, at, interfacesFound, interfaces, error))
        return false;
    }
  }
  // When both lists are missing, the message names the interfaces, as they are tested first.
  if (!interfacesFound)
    return error.fail(u"Не найден список идентификаторов интерфейсов");
  if (!modulesFound)
    return error.fail(u"Не найден список идентификаторов общих модулей");
  return true;
}

bool parseIdList(platform::Text& line, size_t position, ObjectList& list) {
  if (position >= line.size() || line[position] != u',')
    return false;
  const size_t close = line.find(u'}', position + 1);
  if (close == platform::Text::npos)
    return false;
  // The brace becomes a comma so that the last identifier ends like the others and the loop needs
  // no special case. `,2,a,b}` turns into `,2,a,b,` and yields "a" and "b"; `,0}` turns into `,0,`
  // and yields none, which is still a success.
  line[close] = u',';
  line.resize(close + 1);
  // The count after the first comma is skipped unread; the closing comma always follows it.
  size_t start = line.find(u',', position + 1) + 1;
  // Two commas in a row add an empty identifier; nothing is filtered here.
  for (size_t comma; (comma = line.find(u',', start)) != platform::Text::npos; start = comma + 1)
    list.add(platform::TextView(line).substr(start, comma - start));
  return true;
}

std::optional<platform::Text> takeQuotedName(std::string_view info) {
  LineReader reader(info);
  // The name is taken from the fourth line; a text with fewer lines has none.
  for (int i = 0; i < 4; ++i) {
    if (!reader.readLine())
      return std::nullopt;
  }
  const platform::Text& line = reader.line();
  const size_t open = line.find(u'"');
  if (open == platform::Text::npos)
    return std::nullopt;
  const size_t close = line.find(u'"', open + 1);
  if (close == platform::Text::npos)
    return std::nullopt;
  // Empty quotes give an empty name, which differs from the missing result returned when a quote
  // is absent.
  return line.substr(open + 1, close - open - 1);
}

}  // namespace tarvik
