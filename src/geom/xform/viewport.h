// The mapping between GL window coordinates and the driver's internal ones, and the clip box.
#pragma once

#include "geom/xform/xform_state.h"

namespace qm {

struct GLContext;

// Recomputes x and y of `viewportXform` from the viewport and the drawable's height.
void XformUpdateViewport(GLContext& ctx);

// Clamps the depth range to what the depth buffer can hold and recomputes z of `viewportXform`.
void XformUpdateDepthRange(GLContext& ctx);

// For glPopAttrib: makes a saved viewport and depth range the ones in force.
void XformRestoreViewport(GLContext& ctx, const ViewportState& saved);

// Recomputes the clip box from the scissor state and tells the drawable.
void XformUpdateClipRect(GLContext& ctx);

// Internal window coordinates, without the drawing origin and the half-pixel shift, back to GL window coordinates.
float XformSurfaceToWindowX(const GLContext& ctx, float x);
float XformSurfaceToWindowY(const GLContext& ctx, float y);

}  // namespace qm
