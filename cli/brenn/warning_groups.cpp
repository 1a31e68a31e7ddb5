// Warning groups: a count and the earliest place per text, sorted by that place at the end.
#include "cli/brenn/warning_groups.h"

#include <algorithm>
#include <vector>

#include "analyzer/module_model.h"
#include "cli/brenn/diagnostics.h"

namespace brenn::cli {

// Folds the warnings of many files into one group per text, kept in groups_ under a lock. Both add
// overloads take the lock once for a whole file and pass each warning to count, which keeps the
// group's earliest place; lines later sorts by that place. With a distinct index for each file the
// result does not depend on the order in which threads deliver them. Apart from this,
// parseWarningLines maps a name to its mode and leaves `lines` untouched for an unknown one.
bool parseWarningLines(std::string_view name, WarningLines& lines) {
  const struct {
    std::string_view name;
    WarningLines lines;
  } kNames[] = {{"all", WarningLines::kAll},
                {"grouped", WarningLines::kGrouped},
                {"none", WarningLines::kNone}};
  for (const auto& known : kNames) {
    if (name == known.name) {
      lines = known.lines;
      return true;
    }
  }
  return false;
}

void WarningGroups::add(size_t fileIndex, std::string_view file, const ModuleModel& model) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // The two lists run in parallel: position i belongs to warning i, so the model needs a position
  // for each warning.
  for (size_t i = 0; i < model.warnings.size(); ++i)
    count(fileIndex, i, file, model.warnings[i], model.warningPositions[i]);
}

void WarningGroups::add(size_t fileIndex, std::string_view file,
                        const std::vector<configuration::WarningSummary>& warnings) {
  const std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < warnings.size(); ++i)
    count(fileIndex, i, file, warnings[i].text.text(), warnings[i].where);
}

void WarningGroups::count(size_t fileIndex, size_t warning, std::string_view file,
                          const platform::Text& text, const platform::TextPosition& where) {
  Group& group = groups_[text];
  const std::pair<size_t, size_t> place{fileIndex, warning};
  // A new group's `first` is {0, 0}, which no place precedes, so the zero count has to admit the
  // first warning. Places {5, 0}, {2, 3}, {2, 4} leave {2, 3} and a count of 3.
  if (group.count++ == 0 || place < group.first) {
    group.first = place;
    group.firstLine = warningLine(file, where, text);
  }
}

std::string WarningGroups::lines() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  // The pointers lead into groups_ and stay valid because the lock is held until the text is
  // built.
  std::vector<const Group*> ordered;
  for (const auto& [text, group] : groups_)
    ordered.push_back(&group);
  std::sort(ordered.begin(), ordered.end(),
            [](const Group* a, const Group* b) { return a->first < b->first; });
  std::string out;
  for (const Group* group : ordered) {
    out += group->firstLine;
    if (group->count > 1)
      out +=
          " (and " + std::to_string(group->count - 1) + " more like it; --warnings=all lists them)";
    out += "\n";
  }
  return out;
}

}  // namespace brenn::cli
