// The warnings of a run over many files, one line per warning text: a real configuration gets the
// same few texts tens of thousands of times, and a line each would bury everything else.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "configuration/analysis/module_summary.h"
#include "platform/error_text.h"
#include "platform/text.h"

namespace brenn {
class ModuleModel;
}  // namespace brenn

namespace brenn::cli {

/// How brenn prints the analyzer's warnings on stderr.
enum class WarningLines {
  /// One line per warning.
  kAll,
  /// One line per warning text, at its first place, with the count of the others.
  kGrouped,
  /// None.
  kNone,
};

/// Reads "all", "grouped" or "none"; false for any other name.
bool parseWarningLines(std::string_view name, WarningLines& lines);

class WarningGroups {
 public:
  /// Counts the warnings of `model`, the model of the file `file` that is the run's file number
  /// `fileIndex`; called from any thread.
  void add(size_t fileIndex, std::string_view file, const ModuleModel& model);
  /// The same for the warnings that a module's summary kept.
  void add(size_t fileIndex, std::string_view file,
           const std::vector<configuration::WarningSummary>& warnings);
  /// "FILE:LINE:COLUMN: warning: TEXT (and N more like it; --warnings=all lists them)" for each
  /// text, in the order of their first places.
  std::string lines() const;

 private:
  struct Group {
    size_t count = 0;
    /// Where the text came first: the file's number, the warning's number within the file.
    std::pair<size_t, size_t> first;
    std::string firstLine;
  };

  /// Counts the file's warning number `warning`; the caller holds the lock.
  void count(size_t fileIndex, size_t warning, std::string_view file, const platform::Text& text,
             const platform::TextPosition& where);

  mutable std::mutex mutex_;
  std::map<platform::Text, Group> groups_;
};

}  // namespace brenn::cli
