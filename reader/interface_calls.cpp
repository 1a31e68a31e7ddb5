// Extracting the call lines of one interface.
#include "reader/interface_calls.h"

#include "reader/line_reader.h"

namespace tarvik {
namespace {

// Keeps the order of the objects, so the index the matcher reports for an identifier is also its
// object's index. The views point into the list's own strings.
std::vector<platform::TextView> idsOf(const ObjectList& modules) {
  std::vector<platform::TextView> ids;
  ids.reserve(modules.objects().size());
  for (const ObjectList::Object& module : modules.objects())
    ids.push_back(module.id);
  return ids;
}

}  // namespace

CallExtractor::CallExtractor(const ObjectList& modules)
    : modules_(modules), matcher_(idsOf(modules)) {}

CallLines CallExtractor::extract(std::string_view text) {
  CallLines lines;
  LineReader reader(text);
  while (reader.readLine()) {
    const platform::TextView line = reader.line();
    // The quoted text is searched from the start of the line, not from the identifier.
    const size_t open = line.find(u'"');
    const size_t close = open == line.npos ? line.npos : line.find(u'"', open + 1);
    if (close == line.npos)
      continue;
    matcher_.findIn(line, found_);
    if (found_.empty())
      continue;
    // In `{"Открыть",id-one}` the quotes are at 1 and 9, so seven units from 2 are taken; they
    // become 14 bytes of UTF-8.
    const std::string procedure = platform::utf16ToUtf8(line.substr(open + 1, close - open - 1));
    // Both starts are the sizes before this line's data is appended, so the record has to be made
    // before the two appends below.
    lines.lines_.push_back(
        {static_cast<uint32_t>(lines.procedures_.size()), static_cast<uint32_t>(procedure.size()),
         static_cast<uint32_t>(lines.modules_.size()), static_cast<uint32_t>(found_.size())});
    lines.procedures_ += procedure;
    lines.modules_.insert(lines.modules_.end(), found_.begin(), found_.end());
    // A module listed twice adds two calls here, matching the two visits forEachCall makes for it.
    for (const uint32_t module : found_)
      lines.callCount_ += modules_.objects()[module].positions.size();
  }
  return lines;
}

}  // namespace tarvik
