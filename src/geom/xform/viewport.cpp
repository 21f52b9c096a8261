// The viewport, the depth range, the scissor box and the user clip planes.
#include "geom/xform/viewport.h"

#include "core/command.h"
#include "geom/array/arrays.h"
#include "geom/vertex/components.h"
#include "geom/xform/matrix_stack.h"
#include "icd/context_procs.h"
#include "icd/drawable_core.h"

namespace qm {
namespace {

// The largest window z that the depth buffer can hold.
double DepthMaximum(const VisualRecord& visual) {
  if (visual.depthBits == 0) return 1;
  return visual.depthBits <= 16 ? 1 - 0x1p-16 : 1 - 0x1p-24;
}

// Turns a GL window y into an internal one, and back.
float FlipY(const SurfaceState& surface, float y) {
  return surface.yInverted ? (static_cast<float>(surface.height) - kCoordQuantum) - y : y;
}

void DepthRangeChanged(GLContext& ctx) {
  XformUpdateDepthRange(ctx);
  MarkDirty(ctx, Dirty::kFog);  // The chip's fog table serves only some ranges.
}

// In GL window coordinates, so that `top` is the lower edge.
Rect ScissoredDrawable(const GLContext& ctx) {
  const SurfaceState& surface = ctx.surface;
  if (!ctx.enables.Has(Enable::kScissorTest)) return {0, 0, surface.width, surface.height};
  const ScissorState& box = ctx.scissor;
  const auto within = [](int64_t edge, int size) { return static_cast<int32_t>(Clamp<int64_t>(edge, 0, size)); };
  const Rect rect{within(box.x, surface.width), within(box.y, surface.height),
                  within(int64_t{box.x} + box.width, surface.width),
                  within(int64_t{box.y} + box.height, surface.height)};
  return rect.left < rect.right && rect.top < rect.bottom ? rect : Rect{};
}

}  // namespace

void XformUpdateViewport(GLContext& ctx) {
  const ViewportState& viewport = ctx.viewport;
  const float halfWidth = static_cast<float>(viewport.width) * 0.5f;
  const float halfHeight = static_cast<float>(viewport.height) * 0.5f;
  ViewportXform& xform = ctx.viewportXform;
  xform.scale.x = halfWidth;
  xform.scale.y = ctx.surface.yInverted ? -halfHeight : halfHeight;
  xform.offset.x = static_cast<float>(viewport.x) + halfWidth;
  xform.offset.y = FlipY(ctx.surface, static_cast<float>(viewport.y) + halfHeight);
}

void XformUpdateDepthRange(GLContext& ctx) {
  ViewportState& viewport = ctx.viewport;
  const double maximum = DepthMaximum(ctx.visual);
  viewport.depthNear = Clamp(viewport.depthNear, 0.0, maximum);
  viewport.depthFar = Clamp(viewport.depthFar, 0.0, maximum);
  ctx.viewportXform.scale.z = static_cast<float>((viewport.depthFar - viewport.depthNear) * 0.5);
  ctx.viewportXform.offset.z = static_cast<float>((viewport.depthFar + viewport.depthNear) * 0.5);
}

void XformRestoreViewport(GLContext& ctx, const ViewportState& saved) {
  ctx.viewport = saved;
  DepthRangeChanged(ctx);
  CtxRefreshDrawableViewport(ctx);
}

void XformUpdateClipRect(GLContext& ctx) {
  const Rect rect = ScissoredDrawable(ctx);
  Rect& box = ctx.clipBox;
  box.left = rect.left;
  box.right = rect.right;
  box.top = ctx.surface.yInverted ? ctx.surface.height - rect.bottom : rect.top;
  box.bottom = ctx.surface.yInverted ? ctx.surface.height - rect.top : rect.bottom;
  ctx.drawable->callbacks.setBounds(*ctx.drawable, box.left, box.top, box.Width(), box.Height());
}

float XformSurfaceToWindowX(const GLContext&, float x) { return x; }
float XformSurfaceToWindowY(const GLContext& ctx, float y) { return FlipY(ctx.surface, y); }

void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (width < 0 || height < 0) return StateSetError(GL_INVALID_VALUE);
  width = Min(width, kMaxViewportSize);
  height = Min(height, kMaxViewportSize);
  ViewportState& viewport = ctx.viewport;
  if (x == viewport.x && y == viewport.y && width == viewport.width && height == viewport.height) return;
  viewport = {x, y, width, height, viewport.depthNear, viewport.depthFar};
  CtxRefreshDrawableViewport(ctx);
}

void GLAPIENTRY glDepthRange(GLclampd zNear, GLclampd zFar) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  ctx.viewport.depthNear = zNear;
  ctx.viewport.depthFar = zFar;
  DepthRangeChanged(ctx);
}

void GLAPIENTRY glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (width < 0 || height < 0) return StateSetError(GL_INVALID_VALUE);
  const ScissorState box{x, y, width, height};
  if (box == ctx.scissor) return;
  ctx.scissor = box;
  MarkDirty(ctx, Dirty::kScissor);
}

void GLAPIENTRY glClipPlane(GLenum plane, const GLdouble* equation) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (plane - GL_CLIP_PLANE0 >= kMaxClipPlanes) return StateSetError(GL_INVALID_ENUM);
  ctx.transform.clipPlanes[plane - GL_CLIP_PLANE0] = XformPoint(XformModelviewInverse(ctx), ToVec4<4>(equation));
  ArrMarkAllDirty(ctx);
}

}  // namespace qm
