// The smooth and flat decomposers, which leave culling to the chip, and the choice among all of them.
#include "geom/prim/decompose.h"

#include "geom/prim/draw.h"

namespace qm {
namespace {

// One face, in the colour of its provoking vertex under flat shading.
template <bool kFlat, class Vertices>
void EmitFace(GLContext& ctx, Primitive primitive, Vertices vertices, uint32_t count, uint32_t provoking) {
  if constexpr (kFlat) {
    // Has to live until the emitter returns, since its destructor restores the batch's colours.
    const ProvokingColors colors(ctx.batch, vertices, count, vertices[provoking]);
    EmitTriangles<true>(ctx, primitive, vertices, count);
  } else {
    EmitTriangles(ctx, primitive, vertices, count);
  }
}

// The chip's own flat shading takes the last vertex of each triangle, which is right for lists, strips and fans.
template <bool kFlat, class Vertices>
void Decompose(GLContext& ctx, GLenum mode, Vertices v, uint32_t count) {
  switch (mode) {
    case GL_TRIANGLES:
      // Flat indexed triangles go out one at a time, each in the colour of its third vertex. Runs
      // and smooth lists go out in a single call.
      if constexpr (kFlat && !std::is_same_v<Vertices, Run>) {
        for (uint32_t i = 0; i + 2 < count; i += 3) EmitFace<kFlat>(ctx, Primitive::kTriangles, v + i, 3, 2);
        return;
      } else {
        // Drops an incomplete last triangle: 8 vertices are sent as 6.
        return EmitTriangles(ctx, Primitive::kTriangles, v, count - count % 3);
      }
    case GL_TRIANGLE_STRIP: return EmitTriangles(ctx, Primitive::kStrip, v, count);
    case GL_TRIANGLE_FAN: return EmitTriangles(ctx, Primitive::kFan, v, count);
    case GL_QUADS:
      // The fan's two triangles end on vertices 2 and 3, so the chip's flat shading would give the
      // quad two colours. Naming vertex 3 as provoking gives both halves the same one.
      for (uint32_t i = 0; i + 3 < count; i += 4) EmitFace<kFlat>(ctx, Primitive::kFan, v + i, 4, 3);
      return;
    case GL_QUAD_STRIP:
      // Neighbouring quads share two vertices: six vertices make the quads 0 to 3 and 2 to 5.
      for (uint32_t i = 0; i + 3 < count; i += 2) EmitFace<kFlat>(ctx, Primitive::kStrip, v + i, 4, 3);
      return;
    // The provoking vertex of a polygon is its first, which is not the last vertex of any triangle
    // in the fan.
    case GL_POLYGON: return EmitFace<kFlat>(ctx, Primitive::kFan, v, count, 0);
    default: return DrawPointsOrLines(ctx, mode, v, count);
  }
}

template <bool kFlat>
void PrimDecomposeRun(GLContext& ctx, GLenum mode, uint32_t first, uint32_t count) {
  Decompose<kFlat>(ctx, mode, Run{first}, count);
}

template <bool kFlat>
void PrimDecomposeIndexed(GLContext& ctx, GLenum mode, const uint32_t* indices, uint32_t count) {
  Decompose<kFlat>(ctx, mode, indices, count);
}

struct Decomposers {
  RunDecomposer run;
  IndexDecomposer indexed;
};

// The order of the tests matters. Selection overrides everything, and the culling pair comes
// before the flat one because it handles flat shading itself.
Decomposers DecomposersFor(const GLContext& ctx) {
  const Flags<DrawMode> modeBits = ctx.batch.modeBits;
  if (ctx.renderMode == GL_SELECT) return {PrimSelectRun, PrimSelectIndexed};
  if (ctx.hw.softwareFallback || modeBits.Any(DrawMode::kUnfilled | DrawMode::kOffset | DrawMode::kTwoSided))
    return {PrimDecomposeRunCull, PrimDecomposeIndexedCull};
  if (modeBits.Has(DrawMode::kFlat)) return {PrimDecomposeRun<true>, PrimDecomposeIndexed<true>};
  return {PrimDecomposeRun<false>, PrimDecomposeIndexed<false>};
}

}  // namespace

void PrimChooseDecomposers(GLContext& ctx) {
  PipelineProcs& procs = ctx.batch.procs;
  Decomposers chosen = DecomposersFor(ctx);
  // The replay pair takes the place of the chosen one, which is kept in the saved fields. Those
  // fields are not updated on other paths, so they count only while the replay pair is installed.
  if (ctx.renderMode == GL_RENDER && ctx.hw.clipReplayNeeded && !ctx.hw.softwareFallback) {
    procs.savedRunDecomposer = chosen.run;
    procs.savedIndexDecomposer = chosen.indexed;
    chosen = {HwDrawPerClipRect, HwDrawPerClipRectIndexed};
  }
  procs.runDecomposer = chosen.run;
  procs.indexDecomposer = chosen.indexed;
}

}  // namespace qm
