// What stands in for rasterization in the GL_FEEDBACK and GL_SELECT render modes.
#pragma once

#include "geom/vertex.h"

namespace qm {

struct GLContext;

// The point, line and triangle procedures of GL_FEEDBACK.
void FeedbackPoint(GLContext& ctx, Vertex& p);
void FeedbackLine(GLContext& ctx, Vertex& p, Vertex& q);
void FeedbackPolygon(GLContext& ctx, Vertex& p, Vertex& q, Vertex& r);

// Write their token and the raster position.
void FeedbackBitmapToken(GLContext& ctx, const Vertex& rasterPos);
void FeedbackDrawPixelToken(GLContext& ctx, const Vertex& rasterPos);
void FeedbackCopyPixelToken(GLContext& ctx, const Vertex& rasterPos);

// Opens a hit record for the name stack, or widens the depth range of the open one.
void SelectRecordHit(GLContext& ctx, float windowZ);

// The point, line and triangle procedures of GL_SELECT.
void SelectPoint(GLContext& ctx, Vertex& p);
void SelectLine(GLContext& ctx, Vertex& p, Vertex& q);
void SelectTriangle(GLContext& ctx, Vertex& p, Vertex& q, Vertex& r);

// Whether face culling removes the polygon whose first three vertices have these internal window coordinates.
bool SelectIsCulled(const GLContext& ctx, const Vec4& p, const Vec4& q, const Vec4& r);

}  // namespace qm
