// The calls an interface makes into procedures of common modules, found in its ".0" entry.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "reader/id_matcher.h"
#include "reader/metadata_lists.h"

namespace tarvik {

/// The call lines of one ".0" entry, held once however often its interface is listed: for every
/// line with a quoted text and a common module's identifier, the text and the modules.
class CallLines {
 public:
  size_t size() const { return lines_.size(); }
  /// The quoted text of line `line`, UTF-8.
  std::string_view procedure(size_t line) const {
    return std::string_view(procedures_)
        .substr(lines_[line].procedureStart, lines_[line].procedureLength);
  }
  /// The module-list objects whose identifiers line `line` holds, ascending.
  const uint32_t* modulesBegin(size_t line) const {
    return modules_.data() + lines_[line].modulesStart;
  }
  const uint32_t* modulesEnd(size_t line) const {
    return modulesBegin(line) + lines_[line].modulesCount;
  }
  /// Calls of one listing of the interface: a line calls each of its modules once for every
  /// place that module has in the module list.
  uint64_t callCount() const { return callCount_; }

  /// Calls `visit(module object, procedure)` for every call, in line order and within a line in
  /// module-list order.
  template <class Visit>
  void forEachCall(const ObjectList& modules, std::vector<uint32_t>& scratch, Visit visit) const;

 private:
  friend class CallExtractor;

  struct Line {
    uint32_t procedureStart;
    uint32_t procedureLength;
    uint32_t modulesStart;
    uint32_t modulesCount;
  };

  std::string procedures_;
  std::vector<uint32_t> modules_;
  std::vector<Line> lines_;
  uint64_t callCount_ = 0;
};

/// Scans ".0" texts for lines that hold a common module's identifier and a quoted text.
class CallExtractor {
 public:
  /// `modules` must outlive the extractor and already hold their names.
  explicit CallExtractor(const ObjectList& modules);

  /// The lines of `text` that give calls: those with two double quotes (the first quoted text
  /// of the line is the procedure) and the identifier of at least one module.
  CallLines extract(std::string_view text);

 private:
  const ObjectList& modules_;
  IdMatcher matcher_;
  std::vector<uint32_t> found_;
};

template <class Visit>
void CallLines::forEachCall(const ObjectList& modules, std::vector<uint32_t>& scratch,
                            Visit visit) const {
  for (size_t line = 0; line < lines_.size(); ++line) {
    const uint32_t* begin = modulesBegin(line);
    const uint32_t* end = modulesEnd(line);
    if (end - begin == 1) {
      for (size_t i = 0; i < modules.objects()[*begin].positions.size(); ++i)
        visit(*begin, procedure(line));
      continue;
    }
    // Modules listed more than once interleave: the calls follow their places in the list.
    scratch.clear();
    for (const uint32_t* module = begin; module != end; ++module) {
      const std::vector<uint32_t>& positions = modules.objects()[*module].positions;
      scratch.insert(scratch.end(), positions.begin(), positions.end());
    }
    std::sort(scratch.begin(), scratch.end());
    for (const uint32_t position : scratch)
      visit(modules.objectAt(position), procedure(line));
  }
}

}  // namespace tarvik
