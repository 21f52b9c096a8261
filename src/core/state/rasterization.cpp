// The commands that say how points, lines and polygons are rasterized.
#include "base/rounding.h"
#include "core/command.h"
#include "soft/pixel/image.h"
#include "soft/pixel/pixel.h"

namespace qm {
namespace {

constexpr int kMaxStippleRepeat = 256;
constexpr int kMaxIntegerPointSize = 1 << 20;

// Brings a size into its range and onto a step. `toWholeSteps` is handed the number of steps plus one half.
float Quantize(float size, SizeRange range, int32_t (*toWholeSteps)(float)) {
  // Both ends are returned as they are, so the largest size need not lie a whole number of steps
  // above the smallest.
  if (size <= range.smallest) return range.smallest;
  if (size >= range.largest) return range.largest;
  // The callback decides the rounding. From a smallest size of 1 in steps of 0.125, a size of 1.3
  // is 2.4 steps and is handed over as 2.9: truncation gives 2 and so 1.25, rounding gives 3 and
  // so 1.375.
  const int32_t steps = toWholeSteps((size - range.smallest) / range.granularity + 0.5f);
  return range.smallest + range.granularity * static_cast<float>(steps);
}

// Rounds to the nearest whole size with halves going up, so 2.5 gives 3, and never gives less than
// 1.
int IntegerSize(float size) { return size < 1 ? 1 : TruncToInt(size + 0.5f); }

}  // namespace

void GLAPIENTRY glShadeModel(GLenum mode) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // The stored mode is valid, so a match can return before the check.
  if (mode == ctx.shadeModel) return;
  if (mode != GL_FLAT && mode != GL_SMOOTH) return StateSetError(GL_INVALID_ENUM);
  ctx.shadeModel = mode;
  // Set beside the dirty bit because the batch keeps a flag of its own.
  ctx.batch.emittersDirty = true;
  MarkDirty(ctx, Dirty::kFragment);
}

void GLAPIENTRY glPointSize(GLfloat size) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // The negated comparison refuses a NaN together with zero and negative sizes.
  if (!(size > 0)) return StateSetError(GL_INVALID_VALUE);
  ctx.point.requestedSize = size;
  // Truncating after the added half picks the nearest step.
  ctx.point.smoothSize = Quantize(size, kPointSizeRange, [](float steps) { return TruncToInt(steps); });
  // Taken from the requested size, not from the quantized one, so the range of smooth points does
  // not limit it.
  ctx.point.integerSize = Min(IntegerSize(size), kMaxIntegerPointSize);
  MarkDirty(ctx, Dirty::kPoint);
}

void GLAPIENTRY glPointParameterfvEXT(GLenum pname, const GLfloat* params) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  switch (pname) {
    case GL_POINT_SIZE_MIN_EXT: ctx.point.minSize = params[0]; break;
    case GL_POINT_SIZE_MAX_EXT: ctx.point.maxSize = params[0]; break;
    case GL_POINT_FADE_THRESHOLD_SIZE_EXT: ctx.point.fadeThreshold = params[0]; break;
    case GL_DISTANCE_ATTENUATION_EXT:
      ctx.point.attenuation = {params[0], params[1], params[2]};
      // Compares all three coefficients, so setting (1, 0, 0) again turns attenuation off.
      ctx.point.attenuationActive = ctx.point.attenuation != Vec3{1, 0, 0};
      MarkDirty(ctx, Dirty::kPoint);
      break;
    default: StateSetError(GL_INVALID_ENUM);
  }
}

void GLAPIENTRY glPointParameterfEXT(GLenum pname, GLfloat param) {
  if (InsideBeginEnd(CurrentContext())) return StateSetError(GL_INVALID_OPERATION);
  // The attenuation has three coefficients, and the vector form would read past the single
  // argument.
  if (pname == GL_DISTANCE_ATTENUATION_EXT) return StateSetError(GL_INVALID_ENUM);
  glPointParameterfvEXT(pname, &param);
}

void GLAPIENTRY glLineWidth(GLfloat width) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (!(width > 0)) return StateSetError(GL_INVALID_VALUE);
  ctx.line.requestedWidth = width;
  // Rounding on top of the added half favours the wider step: 0.625 gives 0.75.
  ctx.line.smoothWidth = Quantize(width, kLineWidthRange, [](float steps) { return RoundToInt(steps); });
  // Derived from the smooth width, unlike the integer point size, so it follows the range and
  // steps of smooth lines and depends on the line above having run.
  ctx.line.integerWidth = IntegerSize(ctx.line.smoothWidth);
  MarkDirty(ctx, Dirty::kLine);
}

void GLAPIENTRY glLineStipple(GLint factor, GLushort pattern) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // A factor out of range is brought into 1 to 256 without an error: 0 becomes 1 and 1000 becomes
  // 256.
  ctx.line.stippleRepeat = Clamp(factor, 1, kMaxStippleRepeat);
  ctx.line.stipplePattern = pattern;
  MarkDirty(ctx, Dirty::kLine);
}

void GLAPIENTRY glCullFace(GLenum mode) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (mode == ctx.polygon.cullFace) return;
  // Reached only when the mode differs from the stored one, which has already been checked.
  if (!IsFace(mode)) return StateSetError(GL_INVALID_ENUM);
  ctx.polygon.cullFace = mode;
  MarkDirty(ctx, Dirty::kPolygon);
}

void GLAPIENTRY glFrontFace(GLenum mode) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (mode == ctx.polygon.frontFace) return;
  if (mode != GL_CW && mode != GL_CCW) return StateSetError(GL_INVALID_ENUM);
  ctx.polygon.frontFace = mode;
  MarkDirty(ctx, Dirty::kPolygon);
}

void GLAPIENTRY glPolygonMode(GLenum face, GLenum mode) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (!IsInRange(mode, GL_POINT, GL_FILL) || !IsFace(face)) return StateSetError(GL_INVALID_ENUM);
  // The face has been checked, so GL_FRONT_AND_BACK passes both tests and sets both sides.
  if (face != GL_BACK) ctx.polygon.frontMode = mode;
  if (face != GL_FRONT) ctx.polygon.backMode = mode;
  MarkDirty(ctx, Dirty::kPolygon | Dirty::kRenderMode);
  // A polygon drawn as points or lines depends on the point or line state as well, so that group
  // is marked too.
  if (mode == GL_POINT) MarkDirty(ctx, Dirty::kPoint);
  if (mode == GL_LINE) MarkDirty(ctx, Dirty::kLine);
}

void GLAPIENTRY glPolygonOffset(GLfloat factor, GLfloat units) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // Either value may be changed alone; only a repeated pair is skipped. A NaN never compares equal
  // and is stored again each time.
  if (factor == ctx.polygon.offsetFactor && units == ctx.polygon.offsetUnits) return;
  ctx.polygon.offsetFactor = factor;
  ctx.polygon.offsetUnits = units;
  MarkDirty(ctx, Dirty::kPolygon);
}

void GLAPIENTRY glPolygonStipple(const GLubyte* mask) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // Unpacks 32 by 32 single bits into the 128 bytes that the context holds, so the client's array
  // is not needed after the call.
  PixUnpackImage2D(ctx, kPolygonStippleSide, kPolygonStippleSide, GL_COLOR_INDEX, GL_BITMAP, mask,
                   ctx.polygonStipple.data());
  // Receives only the context, so the new pattern has to be stored there first.
  SwPackStipple(ctx);
  MarkDirty(ctx, Dirty::kPolygon);
}

}  // namespace qm
