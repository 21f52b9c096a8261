// The attribute stacks of glPushAttrib and glPushClientAttrib.
#pragma once

#include <array>

#include "api/gl_types.h"
#include "base/owned.h"
#include "core/enables.h"
#include "core/state.h"
#include "core/texture/texture_state.h"
#include "geom/array_state.h"
#include "geom/current_state.h"
#include "geom/eval/eval_state.h"
#include "geom/light/light_state.h"
#include "geom/vertex.h"
#include "geom/xform/xform_state.h"
#include "soft/pixel/pixel_state.h"

namespace qm {

// A push copies every group, which is cheaper than choosing. The mask decides what the pop restores.
struct AttribStackEntry {
  GLbitfield mask;
  Enables enables;
  CurrentAttribs current;
  RasterPosState rasterPos;
  PointState point;
  LineState line;
  PolygonState polygon;
  PolygonStipple polygonStipple;
  PixelModeState pixelModes;
  LightingState lighting;
  GLenum shadeModel;
  FogState fog;
  DepthState depth;
  Color accumClearColor;
  StencilState stencil;
  ViewportState viewport;
  TransformState transform;
  FragmentState fragment;
  HintState hints;
  EvalGrids evalGrids;
  GLuint listBase;
  TexUnitStates textureUnits;
  ScissorState scissor;
};

struct ClientAttribStackEntry {
  GLbitfield mask;
  PixelStoreState pixelStore;
  ClientArrayState arrays;
};

// An entry is allocated when its depth is first reached, and kept.
template <class Entry, int kMaxDepth>
struct AttribStack {
  std::array<Owned<Entry>, kMaxDepth> entries;
  int depth = 0;
};

struct AttribStacks {
  AttribStack<AttribStackEntry, kMaxAttribStackDepth> server;
  AttribStack<ClientAttribStackEntry, kMaxClientAttribStackDepth> client;
};

}  // namespace qm
