// Nearest names: the edit distance of the upper-cased names, one row of the table at a time.
#include "configuration/answers/nearest_names.h"

#include <algorithm>
#include <numeric>

#include "platform/letters.h"

namespace brenn::configuration {
namespace {

// Ranks candidates by their closest spelling. editDistance keeps one row: before step j, row[j]
// still belongs to the previous letter of a, row[j - 1] to the current one, and diagonal saves the
// value that was just overwritten. nearestNames calls it per spelling and sorts distance and index
// pairs.
size_t editDistance(TextView a, TextView b) {
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<Text> nearestNames(TextView wanted, const std::vector<NameCandidate>& candidates,
                               size_t count) {
  const Text upperWanted = platform::upperText(wanted);
  std::vector<std::pair<size_t, size_t>> ranked;  // distance, candidate
  for (size_t c = 0; c < candidates.size(); ++c) {
    // A candidate without spellings keeps this value and ranks last, yet is still returned when
    // count leaves room.
    size_t distance = SIZE_MAX;
    for (const Text& spelling : candidates[c].spellings)
      distance = std::min(distance, editDistance(upperWanted, platform::upperText(spelling)));
    ranked.emplace_back(distance, c);
  }
  const size_t kept = std::min(count, ranked.size());
  // Pairs compare by distance, then by index, which keeps equals in the given order; kept bounds
  // the range when there are fewer candidates than count.
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<ptrdiff_t>(kept), ranked.end());
  std::vector<Text> names;
  for (size_t i = 0; i < kept; ++i)
    names.push_back(candidates[ranked[i].second].shown);
  return names;
}

Text listedNames(const std::vector<Text>& names) {
  Text list;
  for (const Text& name : names)
    list += (list.empty() ? u"" : u", ") + name;
  return list;
}

}  // namespace brenn::configuration
