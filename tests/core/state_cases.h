// One change to each piece of state that glGet can see, for the tests of queries, attribute stacks and display lists.
#pragma once

#include <vector>

#include "tests/support/gl_test.h"

// One row of the table: a query, the command that changes its answer, and the answers on both
// sides. The tests compare them exactly, so expected values must be what the query returns to the
// last bit.
struct StateCase {
  // A single GL_..._BIT, or 0 where no attribute group restores the state. The stack tests match
  // it against one bit at a time, so a row with 0 is expected to stay changed after every pop.
  GLenum pname;
  GLbitfield group;  // that saves it
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*change)();
  // Both lists have as many elements as the query writes, since GetDoubles returns no more than
  // that.
  std::vector<double> before, after;
};

template <class T>
const T* Values(const std::initializer_list<T>& values) {
  // The pointer is good only until the end of the full expression that contains the call. Pass it
  // straight to a GL command and do not store it.
  return values.begin();
}

// As many values as the query writes.
inline std::vector<double> GetDoubles(GLenum pname) {
  constexpr double kUnwritten = -12345;
  // Room for the sixteen values of a matrix and one more.
  std::vector<double> values(17, kUnwritten);
  glGetDoublev(pname, values.data());
  // Whatever still holds the marker was not written. A name that the driver does not know writes
  // nothing and so gives an empty vector, which callers use to recognise it.
  std::erase(values, kUnwritten);
  return values;
}

// For an untouched, double-buffered window of 64 x 64 with a stencil buffer.
inline const std::vector<StateCase>& StateCases() {
  // The rows run in order on one context, and some tests apply them all before checking any, so no
  // row may disturb the result of another. Both line stipple rows set the pattern 0x8001 for that
  // reason: the later one changes only the repeat count. Many arguments lie outside the legal
  // range to pin down the conversion as well. A repeat of 1000 is held to 256, a stencil clear
  // value of 0x1FE keeps its low eight bits, 0xFE, and a clear index of 259.7 loses 256 and is cut
  // to sixteenths, 59/16 = 3.6875.
  static const std::vector<StateCase> cases = {
      {GL_CURRENT_COLOR, GL_CURRENT_BIT, [] { glColor4f(1, 0, 1, 0); }, {1, 1, 1, 1}, {1, 0, 1, 0}},
      {GL_CURRENT_NORMAL,
       GL_CURRENT_BIT,
       [] {
         // All three components differ from the initial 0, 0, 1, so one that is dropped or swapped
         // shows.
         glNormal3dv(Values({1.0, 0.5, 0.0}));
       },
       {0, 0, 1},
       {1, 0.5, 0}},
      {GL_CURRENT_INDEX, GL_CURRENT_BIT, [] { glIndexubv(Values<GLubyte>({7})); }, {1}, {7}},
      {GL_CURRENT_TEXTURE_COORDS,
       GL_CURRENT_BIT,
       [] {
         // Three coordinates are given but four are read back: the command sets the last one to 1.
         glMultiTexCoord3dvARB(GL_TEXTURE0_ARB, Values({1.0, 2.0, 3.0}));
       },
       {0, 0, 0, 1},
       {1, 2, 3, 1}},
      {GL_CURRENT_FOG_COORDINATE_EXT, GL_CURRENT_BIT, [] { glFogCoorddvEXT(Values({2.5})); }, {0}, {2.5}},
      {GL_CURRENT_RASTER_POSITION_VALID, GL_CURRENT_BIT, [] { glRasterPos2s(500, 500); }, {1}, {0}},
      {GL_EDGE_FLAG, GL_CURRENT_BIT, [] { glEdgeFlag(GL_FALSE); }, {1}, {0}},
      {GL_POINT_SIZE, GL_POINT_BIT, [] { glPointSize(20.5f); }, {1}, {20.5}},
      {GL_POINT_SMOOTH, GL_POINT_BIT, [] { glEnable(GL_POINT_SMOOTH); }, {0}, {1}},
      {GL_LINE_WIDTH, GL_LINE_BIT, [] { glLineWidth(3); }, {1}, {3}},
      {GL_LINE_STIPPLE_PATTERN, GL_LINE_BIT, [] { glLineStipple(1, 0x8001); }, {0xFFFF}, {0x8001}},
      {GL_LINE_STIPPLE_REPEAT, GL_LINE_BIT, [] { glLineStipple(1000, 0x8001); }, {1}, {256}},
      {GL_POLYGON_MODE,
       GL_POLYGON_BIT,
       [] { glPolygonMode(GL_BACK, GL_LINE); },
       {GL_FILL, GL_FILL},
       {GL_FILL, GL_LINE}},
      {GL_CULL_FACE_MODE, GL_POLYGON_BIT, [] { glCullFace(GL_FRONT); }, {GL_BACK}, {GL_FRONT}},
      {GL_FRONT_FACE, GL_POLYGON_BIT, [] { glFrontFace(GL_CW); }, {GL_CCW}, {GL_CW}},
      {GL_POLYGON_OFFSET_UNITS, GL_POLYGON_BIT, [] { glPolygonOffset(2, -3); }, {0}, {-3}},
      {GL_POLYGON_OFFSET_LINE, GL_POLYGON_BIT, [] { glEnable(GL_POLYGON_OFFSET_LINE); }, {0}, {1}},
      {GL_GREEN_BIAS, GL_PIXEL_MODE_BIT, [] { glPixelTransferf(GL_GREEN_BIAS, 0.25f); }, {0}, {0.25}},
      {GL_ZOOM_Y, GL_PIXEL_MODE_BIT, [] { glPixelZoom(2, -1); }, {1}, {-1}},
      {GL_READ_BUFFER, GL_PIXEL_MODE_BIT, [] { glReadBuffer(GL_FRONT_LEFT); }, {GL_BACK}, {GL_FRONT_LEFT}},
      {GL_PIXEL_MAP_R_TO_R_SIZE,
       0,
       [] {
         // The query gives the size of the map, not its contents: one entry at first, three
         // afterwards. Attribute groups do not cover pixel maps, hence the group 0.
         glPixelMapusv(GL_PIXEL_MAP_R_TO_R, 3, Values<GLushort>({1, 2, 3}));
       },
       {1},
       {3}},
      {GL_SHADE_MODEL, GL_LIGHTING_BIT, [] { glShadeModel(GL_FLAT); }, {GL_SMOOTH}, {GL_FLAT}},
      {GL_LIGHT7, GL_LIGHTING_BIT, [] { glEnable(GL_LIGHT7); }, {0}, {1}},
      {GL_COLOR_MATERIAL_FACE,
       GL_LIGHTING_BIT,
       [] { glColorMaterial(GL_BACK, GL_EMISSION); },
       {GL_FRONT_AND_BACK},
       {GL_BACK}},
      {GL_LIGHT_MODEL_COLOR_CONTROL_EXT,
       GL_LIGHTING_BIT,
       [] { glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, GL_SEPARATE_SPECULAR_COLOR_EXT); },
       {GL_SINGLE_COLOR_EXT},
       {GL_SEPARATE_SPECULAR_COLOR_EXT}},
      {GL_FOG_MODE, GL_FOG_BIT, [] { glFogf(GL_FOG_MODE, GL_EXP2 + 0.5f); }, {GL_EXP}, {GL_EXP2}},
      {GL_FOG_COLOR,
       GL_FOG_BIT,
       [] {
         // Colour components are clamped to 0 to 1 when they are set, so 2 reads back as 1 and -1
         // as 0.
         glFogfv(GL_FOG_COLOR, Values({2.0f, 0.0f, -1.0f, 1.0f}));
       },
       {0, 0, 0, 0},
       {1, 0, 0, 1}},
      {GL_FOG_COORDINATE_SOURCE_EXT,
       GL_FOG_BIT,
       [] { glFogiv(GL_FOG_COORDINATE_SOURCE_EXT, Values<GLint>({GL_FOG_COORDINATE_EXT})); },
       {GL_FRAGMENT_DEPTH_EXT},
       {GL_FOG_COORDINATE_EXT}},
      {GL_DEPTH_FUNC, GL_DEPTH_BUFFER_BIT, [] { glDepthFunc(GL_GEQUAL); }, {GL_LESS}, {GL_GEQUAL}},
      {GL_DEPTH_WRITEMASK, GL_DEPTH_BUFFER_BIT, [] { glDepthMask(255); }, {1}, {255}},
      {GL_DEPTH_CLEAR_VALUE, GL_DEPTH_BUFFER_BIT, [] { glClearDepth(-3); }, {1}, {0}},
      {GL_ACCUM_CLEAR_VALUE, GL_ACCUM_BUFFER_BIT, [] { glClearAccum(-2, 0.5f, 2, 0); }, {0, 0, 0, 0}, {-1, 0.5, 1, 0}},
      {GL_STENCIL_REF, GL_STENCIL_BUFFER_BIT, [] { glStencilFunc(GL_LESS, 300, 0x10F); }, {0}, {255}},
      {GL_STENCIL_WRITEMASK, GL_STENCIL_BUFFER_BIT, [] { glStencilMask(0x10F); }, {255}, {15}},
      {GL_STENCIL_CLEAR_VALUE, GL_STENCIL_BUFFER_BIT, [] { glClearStencil(0x1FE); }, {0}, {0xFE}},
      {GL_STENCIL_PASS_DEPTH_FAIL,
       GL_STENCIL_BUFFER_BIT,
       [] { glStencilOp(GL_ZERO, GL_INCR_WRAP_EXT, GL_INVERT); },
       {GL_KEEP},
       {GL_INCR_WRAP_EXT}},
      {GL_VIEWPORT, GL_VIEWPORT_BIT, [] { glViewport(1, 2, 3, 4); }, {0, 0, 64, 64}, {1, 2, 3, 4}},
      {GL_DEPTH_RANGE, GL_VIEWPORT_BIT, [] { glDepthRange(0.75, 0.25); }, {0, 1 - 0x1p-24}, {0.75, 0.25}},
      {GL_MATRIX_MODE, GL_TRANSFORM_BIT, [] { glMatrixMode(GL_TEXTURE); }, {GL_MODELVIEW}, {GL_TEXTURE}},
      {GL_CLIP_PLANE5, GL_TRANSFORM_BIT, [] { glEnable(GL_CLIP_PLANE5); }, {0}, {1}},
      {GL_DITHER, GL_COLOR_BUFFER_BIT, [] { glDisable(GL_DITHER); }, {1}, {0}},
      {GL_ALPHA_TEST_REF, GL_COLOR_BUFFER_BIT, [] { glAlphaFunc(GL_LESS, 2); }, {0}, {1}},
      {GL_BLEND_SRC,
       GL_COLOR_BUFFER_BIT,
       [] { glBlendFunc(GL_SRC_ALPHA_SATURATE, GL_ONE); },
       {GL_ONE},
       {GL_SRC_ALPHA_SATURATE}},
      {GL_LOGIC_OP_MODE, GL_COLOR_BUFFER_BIT, [] { glLogicOp(GL_NAND); }, {GL_COPY}, {GL_NAND}},
      {GL_COLOR_CLEAR_VALUE,
       GL_COLOR_BUFFER_BIT,
       [] { glClearColor(-1, 0.5f, 2, __builtin_nanf("")); },
       {0, 0, 0, 0},
       {0, 0.5, 1, 0}},
      {GL_INDEX_CLEAR_VALUE, GL_COLOR_BUFFER_BIT, [] { glClearIndex(259.7f); }, {0}, {3.6875}},
      {GL_INDEX_WRITEMASK, GL_COLOR_BUFFER_BIT, [] { glIndexMask(~0u); }, {0}, {255}},
      {GL_COLOR_WRITEMASK, GL_COLOR_BUFFER_BIT, [] { glColorMask(1, 0, 1, 0); }, {1, 1, 1, 1}, {1, 0, 1, 0}},
      {GL_DRAW_BUFFER, GL_COLOR_BUFFER_BIT, [] { glDrawBuffer(GL_LEFT); }, {GL_BACK}, {GL_LEFT}},
      {GL_CLIP_VOLUME_CLIPPING_HINT_EXT,
       GL_HINT_BIT,
       [] { glHint(GL_CLIP_VOLUME_CLIPPING_HINT_EXT, GL_FASTEST); },
       {GL_DONT_CARE},
       {GL_FASTEST}},
      {GL_MAP2_GRID_DOMAIN, GL_EVAL_BIT, [] { glMapGrid2d(5, 1, 2, 6, 3, 4); }, {0, 1, 0, 1}, {1, 2, 3, 4}},
      {GL_MAP2_NORMAL, GL_EVAL_BIT, [] { glEnable(GL_MAP2_NORMAL); }, {0}, {1}},
      {GL_LIST_BASE, GL_LIST_BIT, [] { glListBase(9); }, {0}, {9}},
      {GL_TEXTURE_BINDING_2D, GL_TEXTURE_BIT, [] { glBindTexture(GL_TEXTURE_2D, 5); }, {0}, {5}},
      {GL_TEXTURE_GEN_R, GL_TEXTURE_BIT, [] { glEnable(GL_TEXTURE_GEN_R); }, {0}, {1}},
      {GL_SCISSOR_BOX, GL_SCISSOR_BIT, [] { glScissor(4, 3, 2, 1); }, {0, 0, 64, 64}, {4, 3, 2, 1}},
  };
  // The vector is built on the first call and shared from then on, so loops may hold references to
  // its rows.
  return cases;
}
