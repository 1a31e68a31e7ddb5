// Eight UTF-16 units at a time, one a 16-bit lane of a vector: the loops that copy or encode a
// text test every lane at once and go on by the run of lanes that passed. On the little-endian
// targets the first unit is the lowest lane.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

using UnitLanes = uint16_t __attribute__((vector_size(16)));
// What a comparison of lanes gives: all ones in a lane where it holds, zeros elsewhere.
using LaneMask = decltype(UnitLanes() < 0);
constexpr size_t kLaneCount = 8;

#pragma GCC diagnostic push
// Vectors passed and returned by value: inlined, their passing convention (which i686 without SSE
// would change) is never met.
#pragma GCC diagnostic ignored "-Wpsabi"
/// The eight units at `units`, which need not be aligned.
inline UnitLanes lanesAt(const char16_t* units) {
  UnitLanes lanes;
  std::memcpy(&lanes, units, sizeof lanes);
  return lanes;
}

/// How many lanes from the first on hold in `mask`; kLaneCount when all do.
inline size_t leadingLanes(LaneMask mask) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first lane is the lowest bits");
  uint64_t halves[2];
  std::memcpy(halves, &mask, sizeof halves);
  if (~halves[0])
    return static_cast<size_t>(__builtin_ctzll(~halves[0])) / 16;
  if (~halves[1])
    return 4 + static_cast<size_t>(__builtin_ctzll(~halves[1])) / 16;
  return kLaneCount;
}
#pragma GCC diagnostic pop

}  // namespace platform
