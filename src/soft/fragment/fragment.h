// Single fragments, as points, bitmaps, pixel rectangles and the rims of smooth triangles make them.
#pragma once

#include <cstdint>

#include "base/vector.h"
#include "soft/buffer/buffer_state.h"

namespace qm {

struct Fragment {
  int32_t x = 0, y = 0;
  uint32_t z = 0;  // `fullScaleZ` of the depth buffer stands for 1.0
  Color color{};   // in buffer units; the store limits it to their range
};

// Chooses `plainStore`, which writes the draw buffers, and `fragStore`, which applies the clip box and the
// enabled tests first. With no test and one draw buffer the two are the same, and the caller must clip.
void FragPickStoreProcs(GLContext& ctx);

// The alpha test has 256 steps, to which both the reference and a fragment's alpha are truncated.
void SwBuildAlphaTestTable(GLContext& ctx);
bool SwAlphaTest(const BufferState& buffers, float alpha);

// Chooses `blendCoreProc` for the blend factors.
void BlendPickProcs(GLContext& ctx);

}  // namespace qm
