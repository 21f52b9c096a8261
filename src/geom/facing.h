// Which way a polygon faces, and whether culling removes it.
#pragma once

#include "core/context.h"

namespace qm {

// Of the triangle with these internal window coordinates. It is positive for a clockwise one where rows run downward.
constexpr float TwiceSignedArea(const Vec4& p, const Vec4& q, const Vec4& r) {
  return (p.x - r.x) * (q.y - r.y) - (p.y - r.y) * (q.x - r.x);
}

inline bool IsFrontWinding(const GLContext& ctx, bool clockwise) {
  return clockwise == (ctx.polygon.frontFace == GL_CW);
}

// A triangle without area counts as counter-clockwise.
inline bool IsFrontFacing(const GLContext& ctx, const Vec4& a, const Vec4& b, const Vec4& c) {
  const float area = TwiceSignedArea(b, c, a);
  return IsFrontWinding(ctx, ctx.surface.yInverted ? area > 0 : area < 0);
}

inline bool IsCulledFace(const GLContext& ctx, bool front) {
  return ctx.enables.Has(Enable::kCullFace) && ctx.polygon.cullFace != (front ? GL_BACK : GL_FRONT);
}

}  // namespace qm
