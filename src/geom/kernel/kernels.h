// The per-vertex arithmetic that exists once for each processor family: x87, SSE and 3DNow!.
#pragma once

#include <array>
#include <cstdint>

#include "geom/batch_state.h"

namespace qm {

// The work of a transform kernel: object positions to clip coordinates, clip codes and window coordinates.
struct ProjectJob {
  const float* matrix;  // 16 floats in storage order
  StridedFloats positions;
  Vec4* clipCoords;  // may be the positions themselves; like `windowCoords`, aligned to 16 bytes
  Vec4* windowCoords;
  uint32_t* clipCodes;
  Vec4 viewportScale;  // the fourth element is 1, and that of the offset 0
  Vec4 viewportOffset;
  uint32_t count;
};

struct ClipSummary {
  uint32_t codesOr;
  uint32_t codesAnd;  // not 0 for an empty batch
  bool allFinite;     // false whenever a window coordinate is infinite or NaN, and now and then when none is
};

// For positions of 2, 3 and 4 components. Each reads no more of a position than that. The results need room for a
// count rounded up to a multiple of four.
using ProjectKernel = ClipSummary (*)(const ProjectJob& job);
using ProjectKernels = std::array<ProjectKernel, 3>;

extern const ProjectKernels kXformClipProject;
extern const ProjectKernels kXformSseClipProject;
extern const ProjectKernels kXform3DNowClipProject;

// The user clip planes, and the eye positions that they are tested against.
struct UserPlanes {
  const Vec4* equations;
  uint32_t enabled;  // bit i for plane i
  const Vec4* eyePositions;
};

ClipSummary XformClipProjectUserPlanes(const ProjectJob& job, unsigned components, const UserPlanes& planes);

// Object space to eye space.
void XformEyePoints2(const float* matrix, StridedFloats source, Vec4* destination, uint32_t count);
void XformEyePoints3(const float* matrix, StridedFloats source, Vec4* destination, uint32_t count);
void XformEyePoints4(const float* matrix, StridedFloats source, Vec4* destination, uint32_t count);
void XformSsePoints3(const float* matrix, StridedFloats source, Vec4* destination, uint32_t count);
void XformEyePoints3Loop(const float* matrix, StridedFloats source, Vec4* destination, uint32_t count);  // 3DNow!

// Multiply by the upper 3 x 3 block and normalise. The second leaves a normal of length exactly 1 as it is.
void XformNormals(const float* matrix, StridedFloats source, Vec3* destination, uint32_t count);
void XformNormalsRenorm(const float* matrix, StridedFloats source, Vec3* destination, uint32_t count);

// Four colour components to an A8R8G8B8 word, clamped to [0, 1]. SSE rounds to nearest and 3DNow! truncates.
uint32_t PackColorSse(float red, float green, float blue, float alpha);
uint32_t PackColor3DNow(float red, float green, float blue, float alpha);

}  // namespace qm
