// The names nearest to one that names nothing, for messages that suggest what was meant.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/text.h"

namespace brenn::configuration {

using platform::Text;
using platform::TextView;

/// A name offered, and the spellings of it a user may have meant (its short and full forms).
struct NameCandidate {
  Text shown;
  std::vector<Text> spellings;
};

/// The `count` candidates nearest to `wanted`, nearest first and in the given order among
/// equals: by the fewest units inserted, removed or replaced to turn `wanted` into one of a
/// candidate's spellings, without regard to letter case.
std::vector<Text> nearestNames(TextView wanted, const std::vector<NameCandidate>& candidates,
                               size_t count = 3);

/// The names joined with ", ", for a message.
Text listedNames(const std::vector<Text>& names);

}  // namespace brenn::configuration
