// Finds the strips in an indexed list of triangles, so that shared vertices are sent once.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "geom/batch_state.h"

namespace qm {

inline constexpr auto KeepEveryTriangle = [](const uint32_t*) { return true; };

// Calls `send(indices, length)` for each strip. A triangle goes on with the strip when it starts with the strip's last
// two indices, in the order that a strip's alternating winding gives. One that `kept` refuses ends the strip.
template <class Kept, class Send>
void JoinIntoStrips(const uint32_t* indices, uint32_t count, std::array<uint32_t, kMaxStripIndices>& strip, Kept kept,
                    Send send) {
  uint32_t length = 0;
  for (const uint32_t *triangle = indices, *end = indices + count / 3 * 3; triangle != end; triangle += 3) {
    const bool keep = kept(triangle);
    if (length != 0) {
      const uint32_t odd = length % 2;
      if (keep && length < strip.size() && triangle[0] == strip[length - 2 + odd] &&
          triangle[1] == strip[length - 1 - odd]) {
        strip[length++] = triangle[2];
        continue;
      }
      send(strip.data(), length);
    }
    std::memcpy(strip.data(), triangle, 3 * sizeof *triangle);
    length = keep ? 3 : 0;
  }
  if (length != 0) send(strip.data(), length);
}

}  // namespace qm
