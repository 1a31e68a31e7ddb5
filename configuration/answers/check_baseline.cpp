// Baselines: written sorted with a readable tail, read back by the first word of each line.
#include "configuration/answers/check_baseline.h"

#include <algorithm>
#include <tuple>

namespace brenn::configuration {
namespace {

// Keeps problems already known out of a check's results: baselineText writes their fingerprints,
// readBaseline collects them into a set, and problemsNotIn drops the problems whose fingerprint is
// in it. Only the first word of a line counts when reading; the rule and module after it are for
// people, and the header is skipped for its leading '#'.
constexpr std::string_view kHeader =
    "# brenn check baseline: problems known before, one a line: FINGERPRINT RULE MODULE\n";
// 8-4-4-4-12 hex digits.
constexpr size_t kFingerprintSize = 36;

// The dashes stand at 8, 13, 18 and 23, between the groups of digits. Uppercase hex is rejected.
bool isFingerprint(std::string_view word) {
  if (word.size() != kFingerprintSize)
    return false;
  for (size_t i = 0; i < word.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = word[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}

}  // namespace

std::string baselineText(const std::vector<Problem>& problems,
                         const std::vector<ModuleSummary>& modules) {
  // fingerprint points into problems, which must stay unchanged while the entries are in use. The
  // order compares the text behind the pointer, so it does not depend on addresses.
  struct Entry {
    std::string module;
    std::string_view rule;
    const std::string* fingerprint;
    bool operator<(const Entry& other) const {
      return std::tie(module, rule, *fingerprint) <
             std::tie(other.module, other.rule, *other.fingerprint);
    }
  };
  std::vector<Entry> entries;
  entries.reserve(problems.size());
  for (const Problem& problem : problems) {
    entries.push_back({platform::utf16ToUtf8(modules[problem.module].identity.name()),
                       ruleRow(problem.rule).id, &problem.fingerprint});
  }
  std::sort(entries.begin(), entries.end());
  std::string text(kHeader);
  const std::string* last = nullptr;
  for (const Entry& entry : entries) {
    // Drops a repeat only when it sorts next to its twin; any other is merged by the set in
    // readBaseline.
    if (last && *last == *entry.fingerprint)
      continue;
    last = entry.fingerprint;
    text += *entry.fingerprint + " " + std::string(entry.rule) + " " + entry.module + "\n";
  }
  return text;
}

// Adds to fingerprints without clearing it; after a bad line, those read before it remain.
bool readBaseline(std::string_view text, std::unordered_set<std::string>& fingerprints,
                  std::string& error) {
  size_t number = 0;
  for (size_t begin = 0; begin < text.size();) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    begin = end + 1;
    // Counted before blank and comment lines are skipped, so an error gives the line's place in
    // the whole text.
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.empty() || line[0] == '#')
      continue;
    const std::string_view word = line.substr(0, line.find(' '));
    if (!isFingerprint(word)) {
      error = "line " + std::to_string(number) + ": no fingerprint";
      return false;
    }
    fingerprints.emplace(word);
  }
  return true;
}

std::vector<Problem> problemsNotIn(std::vector<Problem> problems,
                                   const std::unordered_set<std::string>& known) {
  problems.erase(
      std::remove_if(problems.begin(), problems.end(),
                     [&](const Problem& problem) { return known.count(problem.fingerprint) != 0; }),
      problems.end());
  return problems;
}

}  // namespace brenn::configuration
