/*
 * Decides which number a command gets for each scalar parameter, by matching the names of both
 * against an ordered table of patterns. The table is put together once from rows on state,
 * geometry and images and a few general ones, and the first row that fits supplies the rule. A
 * rule is a function that runs later, once a call is being made: it draws from the call's step,
 * and some rules also read other arguments of that call. So the order of the rows matters as much
 * as their content, and a misplaced general row silently hides the ones below it.
 */
#include "fuzz/numbers.h"

#include <algorithm>
#include <cmath>

#include "fuzz/images.h"
#include "fuzz/settings.h"

namespace fuzz {
namespace {

// Both columns hold shell patterns separated by spaces, and a row applies only if each has a
// match. The texts are kept as bare pointers, so they must outlive the table, as string literals
// do.
struct Row {
  const char* commands;
  const char* parameters;
  NumberRule rule;
};

using Rows = std::vector<Row>;

// Some way past another argument.
NumberRule After(const char* name, int most) {
  // The lambda keeps the pointer and not the text, so the name has to be a literal. Starting at -1
  // gives a range that ends before it begins now and then: with i1 at 3 and a most of 8, i2 lies
  // between 2 and 11.
  return [=](Call& call) { return call.Get(name) + call.step.Between(-1, most); };
}

// Half the indices are 0 and the others run up to the last element, arrayLength - 1. Boot makes
// the length at least 1.
double ArrayIndex(Call& call) { return call.step.OneIn(2) ? call.step.Below(call.app.arrayLength) : 0; }

// Often up to the very end of the arrays.
double ArrayCount(Call& call) {
  // What is left of the arrays behind the first element: 10 elements and a first of 7 leave 3. The
  // clamp keeps the count from going negative when first lies past the end, and from exceeding the
  // arrays when first is negative.
  const int rest =
      static_cast<int>(std::clamp<double>(call.app.arrayLength - call.Get("first"), 0, call.app.arrayLength));
  return call.step.OneIn(2) ? rest : call.step.Between(0, rest);
}

// From 1 to 512.
double PowerOfTwo(Call& call) { return 1 << call.step.Below(10); }

double Capability(Call& call) {
  static constexpr GLenum kSingle[] = {GL_ALPHA_TEST,
                                       GL_BLEND,
                                       GL_COLOR_LOGIC_OP,
                                       GL_INDEX_LOGIC_OP,
                                       GL_DITHER,
                                       GL_DEPTH_TEST,
                                       GL_STENCIL_TEST,
                                       GL_SCISSOR_TEST,
                                       GL_FOG,
                                       GL_LIGHTING,
                                       GL_COLOR_MATERIAL,
                                       GL_NORMALIZE,
                                       GL_CULL_FACE,
                                       GL_POINT_SMOOTH,
                                       GL_LINE_SMOOTH,
                                       GL_POLYGON_SMOOTH,
                                       GL_LINE_STIPPLE,
                                       GL_POLYGON_STIPPLE,
                                       GL_POLYGON_OFFSET_FILL,
                                       GL_TEXTURE_1D,
                                       GL_TEXTURE_2D,
                                       GL_SHARED_TEXTURE_PALETTE_EXT,
                                       GL_AUTO_NORMAL};
  static constexpr Run kFamilies[] = {{GL_POLYGON_OFFSET_POINT, GL_POLYGON_OFFSET_LINE},
                                      {GL_LIGHT0, GL_LIGHT7},
                                      {GL_CLIP_PLANE0, GL_CLIP_PLANE5},
                                      {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_Q},
                                      {GL_MAP1_COLOR_4, GL_MAP1_VERTEX_4},
                                      {GL_MAP2_COLOR_4, GL_MAP2_VERTEX_4},
                                      {GL_VERTEX_ARRAY, GL_EDGE_FLAG_ARRAY}};
  // Three in four come from the single capabilities, so that the many lights, planes and maps do
  // not crowd them out. GL_BLEND has a chance of 3/4 * 1/23, about 1 in 31, while GL_LIGHT0 has
  // 1/4 * 1/7 * 1/8, or 1 in 224.
  return call.step.OneIn(4) ? PickFrom(call.step, kFamilies) : call.step.Pick(kSingle);
}

double BuffersToClear(Call& call) {
  constexpr GLbitfield kAll = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT;
  // Each buffer is in or out by its own bit, so the mask may be empty, and no bit outside the four
  // gets in.
  return call.step.Noise() & kAll;
}

Rows StateRows() {
  const NumberRule faces = OneOf({GL_FRONT, GL_BACK, GL_FRONT_AND_BACK});
  // Half the masks have all bits set, so that writing and stippling often go through in full.
  const auto anyBits = [](Call& call) { return call.step.OneIn(2) ? call.step.Noise() : ~0u; };
  // A row for named commands has to stand above a row for all commands that shares its parameter.
  // The mask of glClear is found before the general mask row, which would otherwise hand it bits
  // that name no buffer.
  return {
      {"*", "cap", Capability},
      {"*", "face", faces},
      {"*", "func", OneOf({{GL_NEVER, GL_ALWAYS}})},
      {"*", "[sd]factor",
       OneOf({{GL_ZERO, GL_ONE}, {GL_SRC_COLOR, GL_SRC_ALPHA_SATURATE}, {GL_SRC_ALPHA, GL_DST_ALPHA}})},
      {"*", "opcode", OneOf({{GL_CLEAR, GL_SET}})},
      {"glStencilOp", "*", OneOf({GL_ZERO, GL_INVERT, {GL_KEEP, GL_DECR}, {GL_INCR_WRAP_EXT, GL_DECR_WRAP_EXT}})},
      {"glStencilFunc glClearStencil", "ref s", OneOf({{0, 2}, {0, 255}})},
      {"glClear", "mask", BuffersToClear},
      {"*", "mask pattern", anyBits},
      {"glColorMask glDepthMask glEdgeFlag", "*", OneOf({GL_TRUE, GL_TRUE, GL_FALSE})},
      {"glDrawBuffer glReadBuffer", "mode",
       OneOf({GL_FRONT, GL_BACK, GL_FRONT_AND_BACK, GL_NONE, {GL_FRONT_LEFT, GL_AUX0}})},
      {"glAccum", "op", OneOf({{GL_ACCUM, GL_ADD}})},
      {"glCullFace", "mode", faces},
      {"glFrontFace", "mode", OneOf({GL_CW, GL_CCW})},
      {"glShadeModel", "mode", OneOf({GL_FLAT, GL_SMOOTH})},
      {"glPolygonMode glEvalMesh?", "mode", OneOf({{GL_POINT, GL_FILL}})},
      {"glPointSize glLineWidth", "*", Real(1, 13)},
      {"glLineStipple", "factor", Integer(1, 4)},
      {"glHint", "target", OneOf({{GL_PERSPECTIVE_CORRECTION_HINT, GL_FOG_HINT}, GL_CLIP_VOLUME_CLIPPING_HINT_EXT})},
      {"glHint", "mode", OneOf({{GL_DONT_CARE, GL_NICEST}})},
      {"glGetString", "name", OneOf({{GL_VENDOR, GL_EXTENSIONS}})},
      {"glClearDepth glDepthRange glAlphaFunc", "*", Real(0, 1)},
      {"glNewList", "mode", OneOf({GL_COMPILE, GL_COMPILE_AND_EXECUTE})},
      {"glCallLists", "type", OneOf({{GL_BYTE, GL_4_BYTES}})},
      {"glListBase", "base", Integer(-1, 2)},
      {"glRenderMode", "mode", OneOf({GL_RENDER, {GL_RENDER, GL_SELECT}})},
      {"glFeedbackBuffer", "type", OneOf({{GL_2D, GL_4D_COLOR_TEXTURE}})},
      {"glFeedbackBuffer glSelectBuffer", "size", Integer(0, 200)},
  };
}

Rows GeometryRows() {
  // Order counts within the list. The zNear of glFrustum comes before the row it shares with
  // glOrtho, since a frustum needs a positive one, and the catch-all for both comes last. Left and
  // bottom stay at -0.25 or below, right and top at 0.25 or above, so neither pair can coincide,
  // which GL would refuse. In the same way the strides of glMap precede the general stride of the
  // vertex arrays, and the types of glColorPointer those of the other pointers.
  return {
      {"glBegin glDraw[AE]*", "mode", OneOf({{GL_POINTS, GL_POLYGON}, {GL_POINTS, GL_POLYGON}, GL_TRIANGLES})},
      {"glColor[34]* glClearColor glNormal3[bsi]", "*", Channel},
      {"glRasterPos?[fd]", "x y z", Real(-1.05, 0.75)},
      {"*", "w q", Real(0.5, 1.5)},
      {"*", "light", OneOf({GL_LIGHT0, {GL_LIGHT0, GL_LIGHT7}})},
      {"*", "plane", OneOf({{GL_CLIP_PLANE0, GL_CLIP_PLANE5}})},
      {"glColorMaterial", "mode", OneOf({{GL_AMBIENT, GL_SPECULAR}, GL_EMISSION, GL_AMBIENT_AND_DIFFUSE})},
      {"*TexGen*", "coord", OneOf({{GL_S, GL_Q}})},
      {"glMatrixMode", "mode", OneOf({{GL_MODELVIEW, GL_TEXTURE}})},
      {"glRotate?", "angle", Real(-180, 180)},
      {"glScale?", "*", Real(-1, 3)},
      {"glTranslate?", "*", Real(-0.5, 0.5)},
      {"glFrustum", "zNear", Real(0.05, 0.5)},
      {"glFrustum glOrtho", "left bottom zNear", Real(-2, -0.25)},
      {"glFrustum glOrtho", "*", Real(0.25, 2)},

      {"glMap1?", "target", OneOf({{GL_MAP1_COLOR_4, GL_MAP1_VERTEX_4}})},
      {"glMap2?", "target", OneOf({{GL_MAP2_COLOR_4, GL_MAP2_VERTEX_4}})},
      {"glGetMap?v", "target", OneOf({{GL_MAP1_COLOR_4, GL_MAP1_VERTEX_4}, {GL_MAP2_COLOR_4, GL_MAP2_VERTEX_4}})},
      {"glGetMap?v", "query", OneOf({{GL_COEFF, GL_DOMAIN}})},
      {"glMap[12]?", "*stride", Integer(3, 20)},
      {"glMap[12]?", "*order", OneOf({{1, 4}, {2, 4}, {1, 31}})},
      {"glMapGrid*", "?n", Integer(0, 8)},
      {"glEvalMesh?", "i2", After("i1", 8)},
      {"glEvalMesh?", "j2", After("j1", 8)},

      {"*", "array",
       OneOf({{GL_VERTEX_ARRAY, GL_EDGE_FLAG_ARRAY},
              {GL_VERTEX_ARRAY, GL_COLOR_ARRAY},
              GL_TEXTURE_COORD_ARRAY,
              GL_FOG_COORDINATE_ARRAY_EXT})},
      {"glColorPointer*", "size", Integer(3, 4)},
      {"glVertexPointer*", "size", Integer(2, 4)},
      {"glTexCoordPointer*", "size", Integer(1, 4)},
      {"glColorPointer*", "type", OneOf({GL_FLOAT, GL_UNSIGNED_BYTE, {GL_BYTE, GL_FLOAT}, GL_DOUBLE})},
      {"*Pointer*", "type", OneOf({GL_FLOAT, GL_FLOAT, GL_FLOAT, GL_SHORT, GL_INT, GL_DOUBLE, {GL_BYTE, GL_FLOAT}})},
      {"*", "stride", OneOf({0, 0, 0, 16, 32, 64, {1, 40}})},
      {"glInterleavedArrays", "format", OneOf({{GL_V2F, GL_T4F_C4F_N3F_V4F}})},
      {"glArrayElement* *Arrays*", "i first", ArrayIndex},
      {"glDrawElements", "type", OneOf({GL_UNSIGNED_INT, GL_UNSIGNED_INT, GL_UNSIGNED_SHORT, GL_UNSIGNED_BYTE})},
      {"glDrawElements", "count", OneOf({{0, 12}, {0, 30}, {0, 30}, {0, 200}})},
      {"*Arrays* *PointerEXT", "count", ArrayCount},
  };
}

Rows ImageRows() {
  // Two in three are GL_TEXTURE_2D.
  const NumberRule targets = OneOf({GL_TEXTURE_2D, GL_TEXTURE_2D, GL_TEXTURE_1D});
  // The ARB names are listed twice and so come up twice as often as the SGIS ones.
  const NumberRule units = OneOf(
      {{GL_TEXTURE0_ARB, GL_TEXTURE1_ARB}, {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB}, {GL_TEXTURE0_SGIS, GL_TEXTURE1_SGIS}});
  // The targets go from particular to general: the rows for texture units, environments and images
  // of one or two dimensions must be met before the row for any command. The same holds for format
  // and type, where glDrawPixels, glCopyPixels and glNewBufferRegion have values of their own, and
  // for width and height, where sub-images depend on the level they go into.
  return {
      {"glMultiTexCoord*", "target", units},
      {"*ActiveTextureARB glSelectTextureSGIS", "texture", units},
      {"*TexEnv*", "target",
       [](Call& call) { return call.step.OneIn(12) ? GL_TEXTURE_FILTER_CONTROL_EXT : GL_TEXTURE_ENV; }},
      {"*TexImage1D*", "target", OneOf({GL_TEXTURE_1D, GL_TEXTURE_1D, GL_TEXTURE_1D, GL_PROXY_TEXTURE_1D})},
      {"*TexImage2D*", "target", OneOf({GL_TEXTURE_2D, GL_TEXTURE_2D, GL_TEXTURE_2D, GL_PROXY_TEXTURE_2D})},
      {"*SubImage1D*", "target", OneOf({GL_TEXTURE_1D})},
      {"*SubImage2D*", "target", OneOf({GL_TEXTURE_2D})},
      {"*Color*Table* glGetTexLevel*", "target",
       OneOf(
           {GL_TEXTURE_2D, GL_TEXTURE_1D, GL_SHARED_TEXTURE_PALETTE_EXT, {GL_PROXY_TEXTURE_1D, GL_PROXY_TEXTURE_2D}})},
      {"*", "target", targets},
      {"*", "level", OneOf({0, 0, 0, 0, {1, 3}, {0, 12}})},
      {"*", "border", [](Call& call) { return call.step.OneIn(6); }},

      {"glCompressed*", "format internalFormat",
       OneOf({{GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT}})},
      {"*ColorTableEXT", "internalFormat",
       OneOf({GL_RGB, GL_RGBA, {GL_ALPHA, GL_LUMINANCE_ALPHA}, {GL_ALPHA4, GL_RGBA16}})},
      {"*", "internalFormat", [](Call& call) { return AnyInternalFormat(call.step); }},
      {"glDrawPixels glReadPixels", "format", FramebufferFormat},
      {"*", "format", TexelFormat},
      {"glCopyPixels", "type", OneOf({GL_COLOR, {GL_COLOR, GL_STENCIL}})},
      {"glNewBufferRegion", "type",
       OneOf({{GL_KTX_FRONT_REGION, GL_KTX_BACK_REGION}, {GL_KTX_BACK_REGION, GL_KTX_STENCIL_REGION}})},
      {"*", "type", PixelType},
      {"*", "imageSize", CompressedSize},

      {"*SubImage*", "?offset", OneOf({0, 0, 0, 4, {0, 3}})},
      {"*SubImage*", "width height", SubImageSide},
      {"*TexImage*", "width height", TextureSide},
      {"*ColorTableEXT", "width", [](Call& call) { return call.step.OneIn(2) ? 256 : PowerOfTwo(call); }},
      {"glColorSubTableEXT", "start count", OneOf({{0, 4}, {0, 140}})},
      {"*", "map", OneOf({{GL_PIXEL_MAP_I_TO_I, GL_PIXEL_MAP_A_TO_A}})},
      {"glPixelMap*", "size", PowerOfTwo},
      {"glPixelZoom", "*",
       [](Call& call) {
         // Half the zooms are whole numbers, among them 1, which leaves the size alone, and -1,
         // which mirrors the image. The others are fractions or larger factors up to 3 either way.
         return call.step.OneIn(2) ? call.step.Real(-3, 3) : call.step.Pick({1, -1, 2});
       }},
      {"glBitmap", "?orig ?move", Real(-8, 8)},
      {"glViewport glScissor", "width height", Integer(0, 60)},
      {"*", "width height", OneOf({{0, 8}, {1, 20}, {1, 50}})},
      {"glViewport glScissor glCopy* glRead* *Region *WIN", "x y ?Dest", Integer(-6, 20)},
  };
}

// Every topic is inserted at the front, so the search runs the other way round from the loop:
// state, geometry, images and then the rows written out here. This matters where topics share a
// parameter name. The target of glHint is found among the state rows and that of glMap1 among the
// geometry rows, before the image rows offer a texture target for any command.
Rows AllRows() {
  Rows rows = {
      {"*", "list texture name region", ObjectName},
      {"*", "n range", OneOf({{0, 3}, {1, 3}, {1, 5}, {1, 5}, {0, 12}, {0, 300}})},
      {"*", "param", SettingValue},
  };
  // The first row that matches holds, and these are the most general.
  for (const Rows& topic : {ImageRows(), GeometryRows(), StateRows()})
    rows.insert(rows.begin(), topic.begin(), topic.end());
  return rows;
}

}  // namespace

NumberRule FindNumberRule(const Command& command, const Parameter& parameter) {
  // The names that a pname may take depend on the command, so they are looked up apart from the
  // table.
  if (parameter.name == "pname") return FindSettingNames(command);
  // Built on the first call and kept from then on, as this is asked for one parameter after
  // another.
  static const Rows rows = AllRows();
  for (const Row& row : rows) {
    if (Matches(row.parameters, parameter.name) && Matches(row.commands, command.name)) return row.rule;
  }
  // Numbers without a row count as coordinates, integers included. Narrow then cuts off the
  // fraction, so 1.2 becomes 1 and -0.7 becomes 0. An enumerant gets no such fallback, since a
  // coordinate would mean nothing there, and the caller has to deal with the null.
  return parameter.isEnumerant ? nullptr : Coordinate;
}

GLenum PickFrom(Step& step, std::span<const Run> runs) {
  const Run run = step.Pick(runs);
  // Both ends belong to the run: GL_LIGHT0 to GL_LIGHT7 draws below 8. A run of one takes no
  // second draw. The last must not be below the first, because the difference is unsigned and
  // would wrap.
  return run.first == run.last ? run.first : run.first + step.Below(run.last - run.first + 1);
}

NumberRule OneOf(std::initializer_list<Run> runs) {
  // The runs are copied into a vector, because the array behind an initializer list is gone by the
  // time the rule is called.
  return [kept = std::vector(runs)](Call& call) { return PickFrom(call.step, kept); };
}

NumberRule Integer(int low, int high) {
  // Both ends can come up.
  return [=](Call& call) { return call.step.Between(low, high); };
}

NumberRule Real(double low, double high) {
  return [=](Call& call) {
    // Integers are rounded here because Narrow would cut them off towards zero. An integer w drawn
    // as 0.7 from 0.5 to 1.5 becomes 1, where cutting off would make it 0.
    return call.parameter->type->isReal ? call.step.Real(low, high) : std::round(call.step.Real(low, high));
  };
}

GLenum AnyEnumerant(Step& step) {
  // The long run of state names is no likelier than the short ones. The runs have gaps in them, so
  // the result need not be an enumerant that GL defines, let alone one that the command takes.
  static constexpr Run kRuns[] = {{GL_CURRENT_COLOR, GL_SELECTION_BUFFER_SIZE},
                                  {GL_BYTE, GL_DOUBLE},
                                  {GL_COLOR_INDEX, GL_LUMINANCE_ALPHA},
                                  {GL_ABGR_EXT, GL_SHARED_TEXTURE_PALETTE_EXT},
                                  {GL_SELECTED_TEXTURE_SGIS, GL_COMPRESSED_TEXTURE_FORMATS_ARB}};
  return PickFrom(step, kRuns);
}

// The initial volume goes from -1 to 1, so along one axis 2 of 2.5, or four in five, fall inside.
// Elements count from 0, which makes 3 the fourth, and its range keeps clear of 0, since x, y and
// z get divided by w.
double Coordinate(Call& call) { return call.element == 3 ? call.step.Real(0.5, 1.5) : call.step.Real(-1.25, 1.25); }

// Noise may be wider than the type, and Narrow then keeps the low bits: 0x1FF becomes 255 in an
// unsigned byte.
double Channel(Call& call) { return call.parameter->type->isReal ? call.step.Real(0, 1) : call.step.Noise(); }

// Seven in eight are 1, 2 or 3. The others go from 0 to 39, which takes in 0, the default texture,
// and names that may not have been used yet.
double ObjectName(Call& call) { return call.step.OneIn(8) ? call.step.Below(40) : call.step.Between(1, 3); }

}  // namespace fuzz
