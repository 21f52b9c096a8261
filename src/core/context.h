// Everything of one rendering context. It is plain data: each component declares its share in a header of its own and
// works on it with free functions. A context is used by one thread at a time, and nothing in it is locked.
#pragma once

#include "base/rect.h"
#include "core/attrib/attrib_state.h"
#include "core/dirty.h"
#include "core/dispatch/dispatch_state.h"
#include "core/enables.h"
#include "core/procs.h"
#include "core/state.h"
#include "core/texture/texture_state.h"
#include "dlist/list_state.h"
#include "geom/array_state.h"
#include "geom/batch_state.h"
#include "geom/current_state.h"
#include "geom/eval/eval_state.h"
#include "geom/feedback/feedback_state.h"
#include "geom/light/light_state.h"
#include "geom/vertex.h"
#include "geom/xform/xform_state.h"
#include "hw/hw_state.h"
#include "icd/access_state.h"
#include "icd/capabilities.h"
#include "icd/context_ops.h"
#include "icd/device_state.h"
#include "icd/services.h"
#include "icd/visual.h"
#include "soft/buffer/buffer_state.h"
#include "soft/pixel/pixel_state.h"
#include "soft/raster/raster_state.h"

namespace qm {

struct alignas(32) GLContext {
  // The window system
  OsServices services;
  GLContextOps ops;
  VisualRecord visual;
  Capabilities capabilities;
  DrawableCore* drawable = nullptr;  // null while the context is not current
  AccessState access;
  DeviceState device;

  // Modes and validation
  BeginMode beginMode = BeginMode::kNeedValidate;
  Flags<Dirty> dirtyMask = Dirty::kAll;
  Flags<Derived> derivedFlags;
  GLenum renderMode = GL_RENDER;
  GLenum errorCode = GL_NO_ERROR;
  ContextProcs procs;
  SurfaceState surface;

  // Rasterization and fragment state
  Enables enables;
  GLenum shadeModel = GL_SMOOTH;
  PointState point;
  LineState line;
  PolygonState polygon;
  PolygonStipple polygonStipple;
  FogState fog;
  DepthState depth;
  StencilState stencil;
  FragmentState fragment;
  Color accumClearColor;
  HintState hints;

  // Vertices on their way in
  CurrentAttribs current;
  VertexBatch batch;
  ClientArrayState arrays;

  // Transformation, lighting, evaluators, feedback and selection
  TransformState transform;
  MatrixStacks matrices;
  ViewportState viewport;
  ViewportXform viewportXform;
  ScissorState scissor;
  Rect clipBox;  // the scissor box, if enabled, within the drawable; in storage order
  RasterPosState rasterPos;
  LightingState lighting;
  DerivedLighting lights;
  EvalState eval;
  FeedbackState feedback;
  SelectState select;

  // Textures
  TextureState texture;

  // The chip
  HwState hw;

  // Pixel rectangles
  PixelState pixel;

  // Software rendering
  BufferState buffers;
  RasterState raster;

  // Dispatch, display lists and the attribute stacks
  DispatchState dispatch;
  ListState lists;
  AttribStacks attribStacks;
};

}  // namespace qm
