#include "core/query/state_table.h"

#include <algorithm>
#include <tuple>

#include "base/conversions.h"
#include "core/context.h"
#include "geom/xform/viewport.h"
#include "hw/texture/compressed_formats.h"

namespace qm {
namespace {

using Form = StateValues::Form;

template <class... Numbers>
StateValues Plain(Numbers... numbers) {
  return {.form = Form::kPlain, .count = sizeof...(numbers), .floats = {static_cast<float>(numbers)...}};
}

template <class... Numbers>
StateValues Integer(Numbers... numbers) {
  return {.form = Form::kInteger, .count = sizeof...(numbers), .integers = {static_cast<GLint>(numbers)...}};
}

StateValues Plain(Vec4 v) { return Plain(v.x, v.y, v.z, v.w); }
StateValues Plain(Color c) { return Plain(c.r, c.g, c.b, c.a); }

template <size_t kCount>
StateValues Plain(const std::array<float, kCount>& numbers) {
  return std::apply([](auto... each) { return Plain(each...); }, numbers);
}

template <class T, size_t kCount>
StateValues Integer(const std::array<T, kCount>& numbers) {
  return std::apply([](auto... each) { return Integer(each...); }, numbers);
}

template <class... Values>
StateValues Normalized(Values... values) {
  StateValues state = Plain(values...);
  state.form = Form::kNormalized;
  return state;
}

Color ByteColor(uint32_t argb) {
  return {kByteToFloat[argb >> 16], kByteToFloat[argb >> 8], kByteToFloat[argb], kByteToFloat[argb >> 24]};
}

Vec4 RasterPosition(const GLContext& ctx) {
  const Vertex& position = ctx.rasterPos.vertex;
  return {XformSurfaceToWindowX(ctx, position.window.x), XformSurfaceToWindowY(ctx, position.window.y),
          position.window.z, position.clipW};
}

struct StateRow {
  GLenum pname;
  StateReader read;
};

#define QM_STATE(pname, values)                                         \
  StateRow {                                                            \
    pname, []([[maybe_unused]] const GLContext& ctx) { return values; } \
  }

constexpr StateRow kStateByTopic[] = {
    // Current values and the raster position
    QM_STATE(GL_CURRENT_COLOR, Normalized(ByteColor(ctx.current.packedColor))),
    QM_STATE(GL_CURRENT_NORMAL, Normalized(ctx.current.normal.x, ctx.current.normal.y, ctx.current.normal.z)),
    QM_STATE(GL_CURRENT_RASTER_COLOR, Normalized(*ctx.rasterPos.vertex.color* kInverseColorScale)),
    QM_STATE(GL_CURRENT_INDEX, Plain(ctx.current.colorIndex)),
    QM_STATE(GL_CURRENT_TEXTURE_COORDS, Plain(ctx.current.texCoord[ctx.texture.activeUnit])),
    QM_STATE(GL_CURRENT_FOG_COORDINATE_EXT, Plain(ctx.current.fogCoord)),
    QM_STATE(GL_CURRENT_RASTER_INDEX, Plain(1)),
    QM_STATE(GL_CURRENT_RASTER_TEXTURE_COORDS, Plain(ctx.rasterPos.vertex.texCoord[ctx.texture.activeUnit])),
    QM_STATE(GL_CURRENT_RASTER_POSITION, Plain(RasterPosition(ctx))),
    QM_STATE(GL_CURRENT_RASTER_DISTANCE, Plain(ctx.rasterPos.vertex.eyeDistance)),
    QM_STATE(GL_CURRENT_RASTER_POSITION_VALID, Integer(ctx.rasterPos.valid)),
    QM_STATE(GL_EDGE_FLAG, Integer(ctx.current.edgeFlag)),

    // Points, lines and polygons
    QM_STATE(GL_POINT_SIZE, Plain(ctx.point.requestedSize)),
    QM_STATE(GL_POINT_SIZE_RANGE, Plain(kPointSizeRange.smallest, kPointSizeRange.largest)),
    QM_STATE(GL_POINT_SIZE_GRANULARITY, Plain(kPointSizeRange.granularity)),
    QM_STATE(GL_POINT_SIZE_MIN_EXT, Plain(ctx.point.minSize)),
    QM_STATE(GL_POINT_SIZE_MAX_EXT, Plain(ctx.point.maxSize)),
    QM_STATE(GL_POINT_FADE_THRESHOLD_SIZE_EXT, Plain(ctx.point.fadeThreshold)),
    QM_STATE(GL_DISTANCE_ATTENUATION_EXT,
             Plain(ctx.point.attenuation.x, ctx.point.attenuation.y, ctx.point.attenuation.z)),
    QM_STATE(GL_LINE_WIDTH, Plain(ctx.line.requestedWidth)),
    QM_STATE(GL_LINE_WIDTH_RANGE, Plain(kLineWidthRange.smallest, kLineWidthRange.largest)),
    QM_STATE(GL_LINE_WIDTH_GRANULARITY, Plain(kLineWidthRange.granularity)),
    QM_STATE(GL_POLYGON_OFFSET_UNITS, Plain(ctx.polygon.offsetUnits)),
    QM_STATE(GL_POLYGON_OFFSET_FACTOR, Plain(ctx.polygon.offsetFactor)),
    QM_STATE(GL_LINE_STIPPLE_PATTERN, Integer(ctx.line.stipplePattern)),
    QM_STATE(GL_LINE_STIPPLE_REPEAT, Integer(ctx.line.stippleRepeat)),
    QM_STATE(GL_POLYGON_MODE, Integer(ctx.polygon.frontMode, ctx.polygon.backMode)),
    QM_STATE(GL_CULL_FACE_MODE, Integer(ctx.polygon.cullFace)),
    QM_STATE(GL_FRONT_FACE, Integer(ctx.polygon.frontFace)),

    // Lighting and fog
    QM_STATE(GL_SHADE_MODEL, Integer(ctx.shadeModel)),
    QM_STATE(GL_COLOR_MATERIAL_FACE, Integer(ctx.lighting.colorMaterialFace)),
    QM_STATE(GL_COLOR_MATERIAL_PARAMETER, Integer(ctx.lighting.colorMaterialMode)),
    QM_STATE(GL_LIGHT_MODEL_LOCAL_VIEWER, Integer(ctx.lighting.model.localViewer)),
    QM_STATE(GL_LIGHT_MODEL_TWO_SIDE, Integer(ctx.lighting.model.twoSided)),
    QM_STATE(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, Integer(ctx.lighting.model.colorControl)),
    QM_STATE(GL_FOG_MODE, Integer(ctx.fog.mode)),
    QM_STATE(GL_FOG_COORDINATE_SOURCE_EXT, Integer(ctx.fog.coordinateSource)),
    QM_STATE(GL_LIGHT_MODEL_AMBIENT, Normalized(ctx.lighting.model.ambient* kInverseColorScale)),
    QM_STATE(GL_FOG_COLOR, Normalized(ctx.fog.color* kInverseColorScale)),
    QM_STATE(GL_FOG_INDEX, Plain(ctx.fog.index)),
    QM_STATE(GL_FOG_DENSITY, Plain(ctx.fog.density)),
    QM_STATE(GL_FOG_START, Plain(ctx.fog.start)),
    QM_STATE(GL_FOG_END, Plain(ctx.fog.end)),

    // Transformation
    QM_STATE(GL_MODELVIEW_MATRIX, Plain(ctx.matrices.modelview.Top().matrix.elements)),
    QM_STATE(GL_PROJECTION_MATRIX, Plain(ctx.matrices.projection.Top().matrix.elements)),
    QM_STATE(GL_TEXTURE_MATRIX, Plain(ctx.matrices.texture[ctx.texture.activeUnit].Top().elements)),
    QM_STATE(GL_MATRIX_MODE, Integer(ctx.transform.matrixMode)),
    QM_STATE(GL_MODELVIEW_STACK_DEPTH, Integer(ctx.matrices.modelview.Depth())),
    QM_STATE(GL_PROJECTION_STACK_DEPTH, Integer(ctx.matrices.projection.Depth())),
    QM_STATE(GL_TEXTURE_STACK_DEPTH, Integer(ctx.matrices.texture[ctx.texture.activeUnit].Depth())),
    QM_STATE(GL_VIEWPORT, Integer(ctx.viewport.x, ctx.viewport.y, ctx.viewport.width, ctx.viewport.height)),
    QM_STATE(GL_DEPTH_RANGE, Normalized(ctx.viewport.depthNear, ctx.viewport.depthFar)),

    // Fragment operations and clear values
    QM_STATE(GL_SCISSOR_BOX, Integer(ctx.scissor.x, ctx.scissor.y, ctx.scissor.width, ctx.scissor.height)),
    QM_STATE(GL_ALPHA_TEST_FUNC, Integer(ctx.fragment.alphaFunc)),
    QM_STATE(GL_BLEND_SRC, Integer(ctx.fragment.blendSrc)),
    QM_STATE(GL_BLEND_DST, Integer(ctx.fragment.blendDst)),
    QM_STATE(GL_LOGIC_OP_MODE, Integer(ctx.fragment.logicOp)),
    QM_STATE(GL_DRAW_BUFFER, Integer(ctx.fragment.requestedDrawBuffer)),
    QM_STATE(GL_COLOR_WRITEMASK, Integer(ctx.fragment.colorMask)),
    QM_STATE(GL_INDEX_WRITEMASK, Integer(ctx.fragment.indexMask)),
    QM_STATE(GL_DEPTH_FUNC, Integer(ctx.depth.func)),
    QM_STATE(GL_DEPTH_WRITEMASK, Integer(ctx.depth.writeMask)),
    QM_STATE(GL_STENCIL_FUNC, Integer(ctx.stencil.func)),
    QM_STATE(GL_STENCIL_REF, Integer(ctx.stencil.reference)),
    QM_STATE(GL_STENCIL_VALUE_MASK, Integer(ctx.stencil.valueMask)),
    QM_STATE(GL_STENCIL_WRITEMASK, Integer(ctx.stencil.writeMask)),
    QM_STATE(GL_STENCIL_FAIL, Integer(ctx.stencil.failOp)),
    QM_STATE(GL_STENCIL_PASS_DEPTH_FAIL, Integer(ctx.stencil.depthFailOp)),
    QM_STATE(GL_STENCIL_PASS_DEPTH_PASS, Integer(ctx.stencil.depthPassOp)),
    QM_STATE(GL_STENCIL_CLEAR_VALUE, Integer(ctx.stencil.clearValue)),
    QM_STATE(GL_ALPHA_TEST_REF, Plain(ctx.fragment.alphaReference)),
    QM_STATE(GL_INDEX_CLEAR_VALUE, Plain(ctx.fragment.clearIndex)),
    QM_STATE(GL_COLOR_CLEAR_VALUE, Normalized(ctx.fragment.clearColor)),
    QM_STATE(GL_DEPTH_CLEAR_VALUE, Normalized(ctx.depth.clearValue)),
    QM_STATE(GL_ACCUM_CLEAR_VALUE, Normalized(ctx.accumClearColor)),

    // Hints
    QM_STATE(GL_PERSPECTIVE_CORRECTION_HINT, Integer(ctx.hints.perspectiveCorrection)),
    QM_STATE(GL_POINT_SMOOTH_HINT, Integer(ctx.hints.pointSmooth)),
    QM_STATE(GL_LINE_SMOOTH_HINT, Integer(ctx.hints.lineSmooth)),
    QM_STATE(GL_POLYGON_SMOOTH_HINT, Integer(ctx.hints.polygonSmooth)),
    QM_STATE(GL_FOG_HINT, Integer(ctx.hints.fog)),
    QM_STATE(GL_CLIP_VOLUME_CLIPPING_HINT_EXT, Integer(ctx.hints.clipVolume)),

    // Pixel storage, transfer and maps
    QM_STATE(GL_UNPACK_SWAP_BYTES, Integer(ctx.pixel.store.unpackModes.swapBytes)),
    QM_STATE(GL_UNPACK_LSB_FIRST, Integer(ctx.pixel.store.unpackModes.lsbFirst)),
    QM_STATE(GL_UNPACK_ROW_LENGTH, Integer(ctx.pixel.store.unpackModes.rowLength)),
    QM_STATE(GL_UNPACK_SKIP_ROWS, Integer(ctx.pixel.store.unpackModes.skipRows)),
    QM_STATE(GL_UNPACK_SKIP_PIXELS, Integer(ctx.pixel.store.unpackModes.skipPixels)),
    QM_STATE(GL_UNPACK_ALIGNMENT, Integer(ctx.pixel.store.unpackModes.alignment)),
    QM_STATE(GL_PACK_SWAP_BYTES, Integer(ctx.pixel.store.packModes.swapBytes)),
    QM_STATE(GL_PACK_LSB_FIRST, Integer(ctx.pixel.store.packModes.lsbFirst)),
    QM_STATE(GL_PACK_ROW_LENGTH, Integer(ctx.pixel.store.packModes.rowLength)),
    QM_STATE(GL_PACK_SKIP_ROWS, Integer(ctx.pixel.store.packModes.skipRows)),
    QM_STATE(GL_PACK_SKIP_PIXELS, Integer(ctx.pixel.store.packModes.skipPixels)),
    QM_STATE(GL_PACK_ALIGNMENT, Integer(ctx.pixel.store.packModes.alignment)),
    QM_STATE(GL_RED_SCALE, Plain(ctx.pixel.modes.transfer.scale[kChannelRed])),
    QM_STATE(GL_RED_BIAS, Plain(ctx.pixel.modes.transfer.bias[kChannelRed])),
    QM_STATE(GL_GREEN_SCALE, Plain(ctx.pixel.modes.transfer.scale[kChannelGreen])),
    QM_STATE(GL_GREEN_BIAS, Plain(ctx.pixel.modes.transfer.bias[kChannelGreen])),
    QM_STATE(GL_BLUE_SCALE, Plain(ctx.pixel.modes.transfer.scale[kChannelBlue])),
    QM_STATE(GL_BLUE_BIAS, Plain(ctx.pixel.modes.transfer.bias[kChannelBlue])),
    QM_STATE(GL_ALPHA_SCALE, Plain(ctx.pixel.modes.transfer.scale[kChannelAlpha])),
    QM_STATE(GL_ALPHA_BIAS, Plain(ctx.pixel.modes.transfer.bias[kChannelAlpha])),
    QM_STATE(GL_DEPTH_SCALE, Plain(ctx.pixel.modes.transfer.depthScale)),
    QM_STATE(GL_DEPTH_BIAS, Plain(ctx.pixel.modes.transfer.depthBias)),
    QM_STATE(GL_ZOOM_X, Plain(ctx.pixel.modes.transfer.zoomX)),
    QM_STATE(GL_ZOOM_Y, Plain(ctx.pixel.modes.transfer.zoomY)),
    QM_STATE(GL_INDEX_SHIFT, Integer(ctx.pixel.modes.transfer.indexShift)),
    QM_STATE(GL_INDEX_OFFSET, Integer(ctx.pixel.modes.transfer.indexOffset)),
    QM_STATE(GL_MAP_COLOR, Integer(ctx.pixel.modes.transfer.mapColor)),
    QM_STATE(GL_MAP_STENCIL, Integer(ctx.pixel.modes.transfer.mapStencil)),
    QM_STATE(GL_READ_BUFFER, Integer(ctx.pixel.modes.readBufferRequested)),
    QM_STATE(GL_PIXEL_MAP_I_TO_I_SIZE, Integer(ctx.pixel.Map(GL_PIXEL_MAP_I_TO_I).size)),
    QM_STATE(GL_PIXEL_MAP_S_TO_S_SIZE, Integer(ctx.pixel.Map(GL_PIXEL_MAP_S_TO_S).size)),
    QM_STATE(GL_PIXEL_MAP_I_TO_R_SIZE, Integer(ctx.pixel.Map(GL_PIXEL_MAP_I_TO_R).size)),
    QM_STATE(GL_PIXEL_MAP_I_TO_G_SIZE, Integer(ctx.pixel.Map(GL_PIXEL_MAP_I_TO_G).size)),
    QM_STATE(GL_PIXEL_MAP_I_TO_B_SIZE, Integer(ctx.pixel.Map(GL_PIXEL_MAP_I_TO_B).size)),
    QM_STATE(GL_PIXEL_MAP_I_TO_A_SIZE, Integer(ctx.pixel.Map(GL_PIXEL_MAP_I_TO_A).size)),
    QM_STATE(GL_PIXEL_MAP_R_TO_R_SIZE, Integer(ctx.pixel.Map(GL_PIXEL_MAP_R_TO_R).size)),
    QM_STATE(GL_PIXEL_MAP_G_TO_G_SIZE, Integer(ctx.pixel.Map(GL_PIXEL_MAP_G_TO_G).size)),
    QM_STATE(GL_PIXEL_MAP_B_TO_B_SIZE, Integer(ctx.pixel.Map(GL_PIXEL_MAP_B_TO_B).size)),
    QM_STATE(GL_PIXEL_MAP_A_TO_A_SIZE, Integer(ctx.pixel.Map(GL_PIXEL_MAP_A_TO_A).size)),

    // Textures
    QM_STATE(GL_TEXTURE_BINDING_1D, Integer(ctx.texture.ActiveState().params[TexTarget::k1D].name)),
    QM_STATE(GL_TEXTURE_BINDING_2D, Integer(ctx.texture.ActiveState().params[TexTarget::k2D].name)),
    QM_STATE(GL_ACTIVE_TEXTURE_ARB, Integer(GL_TEXTURE0_ARB + ctx.texture.activeUnit)),
    QM_STATE(GL_SELECTED_TEXTURE_SGIS, Integer(ctx.texture.activeUnit)),
    QM_STATE(GL_NUM_COMPRESSED_TEXTURE_FORMATS_ARB, Integer(TexHwGetCompressedFormats().size())),
    QM_STATE(GL_COMPRESSED_TEXTURE_FORMATS_ARB, Integer(TexHwGetCompressedFormats())),

    // Vertex arrays
    QM_STATE(GL_VERTEX_ARRAY_SIZE, Integer(ctx.arrays.vertex.size)),
    QM_STATE(GL_VERTEX_ARRAY_TYPE, Integer(ctx.arrays.vertex.type)),
    QM_STATE(GL_VERTEX_ARRAY_STRIDE, Integer(ctx.arrays.vertex.stride)),
    QM_STATE(GL_VERTEX_ARRAY_COUNT_EXT, Integer(ctx.arrays.vertex.count)),
    QM_STATE(GL_NORMAL_ARRAY_TYPE, Integer(ctx.arrays.normal.type)),
    QM_STATE(GL_NORMAL_ARRAY_STRIDE, Integer(ctx.arrays.normal.stride)),
    QM_STATE(GL_NORMAL_ARRAY_COUNT_EXT, Integer(ctx.arrays.normal.count)),
    QM_STATE(GL_COLOR_ARRAY_SIZE, Integer(ctx.arrays.color.size)),
    QM_STATE(GL_COLOR_ARRAY_TYPE, Integer(ctx.arrays.color.type)),
    QM_STATE(GL_COLOR_ARRAY_STRIDE, Integer(ctx.arrays.color.stride)),
    QM_STATE(GL_COLOR_ARRAY_COUNT_EXT, Integer(ctx.arrays.color.count)),
    QM_STATE(GL_INDEX_ARRAY_TYPE, Integer(ctx.arrays.index.type)),
    QM_STATE(GL_INDEX_ARRAY_STRIDE, Integer(ctx.arrays.index.stride)),
    QM_STATE(GL_INDEX_ARRAY_COUNT_EXT, Integer(ctx.arrays.index.count)),
    QM_STATE(GL_TEXTURE_COORD_ARRAY_SIZE, Integer(ctx.arrays.texCoord[ctx.arrays.clientActiveUnit].size)),
    QM_STATE(GL_TEXTURE_COORD_ARRAY_TYPE, Integer(ctx.arrays.texCoord[ctx.arrays.clientActiveUnit].type)),
    QM_STATE(GL_TEXTURE_COORD_ARRAY_STRIDE, Integer(ctx.arrays.texCoord[ctx.arrays.clientActiveUnit].stride)),
    QM_STATE(GL_TEXTURE_COORD_ARRAY_COUNT_EXT, Integer(ctx.arrays.texCoord[ctx.arrays.clientActiveUnit].count)),
    QM_STATE(GL_EDGE_FLAG_ARRAY_STRIDE, Integer(ctx.arrays.edgeFlag.stride)),
    QM_STATE(GL_EDGE_FLAG_ARRAY_COUNT_EXT, Integer(ctx.arrays.edgeFlag.count)),
    QM_STATE(GL_FOG_COORDINATE_ARRAY_TYPE_EXT, Integer(ctx.arrays.fogCoord.type)),
    QM_STATE(GL_FOG_COORDINATE_ARRAY_STRIDE_EXT, Integer(ctx.arrays.fogCoord.stride)),
    QM_STATE(GL_CLIENT_ACTIVE_TEXTURE_ARB, Integer(GL_TEXTURE0_ARB + ctx.arrays.clientActiveUnit)),
    QM_STATE(GL_ARRAY_ELEMENT_LOCK_FIRST_EXT, Integer(ctx.arrays.lockFirst)),
    QM_STATE(GL_ARRAY_ELEMENT_LOCK_COUNT_EXT, Integer(ctx.arrays.lockCount)),

    // Evaluators, feedback and selection, lists and stacks
    QM_STATE(GL_MAP1_GRID_DOMAIN, Plain(ctx.eval.grids.u1.from, ctx.eval.grids.u1.to)),
    QM_STATE(GL_MAP2_GRID_DOMAIN,
             Plain(ctx.eval.grids.u2.from, ctx.eval.grids.u2.to, ctx.eval.grids.v2.from, ctx.eval.grids.v2.to)),
    QM_STATE(GL_MAP1_GRID_SEGMENTS, Integer(ctx.eval.grids.u1.segments)),
    QM_STATE(GL_MAP2_GRID_SEGMENTS, Integer(ctx.eval.grids.u2.segments, ctx.eval.grids.v2.segments)),
    QM_STATE(GL_RENDER_MODE, Integer(ctx.renderMode)),
    QM_STATE(GL_FEEDBACK_BUFFER_SIZE, Integer(ctx.feedback.buffer.size)),
    QM_STATE(GL_FEEDBACK_BUFFER_TYPE, Integer(ctx.feedback.type)),
    QM_STATE(GL_SELECTION_BUFFER_SIZE, Integer(ctx.select.buffer.size)),
    QM_STATE(GL_NAME_STACK_DEPTH, Integer(ctx.select.nameCount)),
    QM_STATE(GL_LIST_MODE, Integer(ctx.lists.listMode)),
    QM_STATE(GL_LIST_BASE, Integer(ctx.lists.listBase)),
    QM_STATE(GL_LIST_INDEX, Integer(ctx.lists.listName)),
    QM_STATE(GL_ATTRIB_STACK_DEPTH, Integer(ctx.attribStacks.server.depth)),
    QM_STATE(GL_CLIENT_ATTRIB_STACK_DEPTH, Integer(ctx.attribStacks.client.depth)),

    // The pixel format
    QM_STATE(GL_RGBA_MODE, Integer(GL_TRUE)),
    QM_STATE(GL_INDEX_MODE, Integer(GL_FALSE)),
    QM_STATE(GL_STEREO, Integer(GL_FALSE)),
    QM_STATE(GL_DOUBLEBUFFER, Integer(ctx.visual.doubleBuffer)),
    QM_STATE(GL_AUX_BUFFERS, Integer(ctx.visual.auxBuffers)),
    QM_STATE(GL_INDEX_BITS, Integer(ctx.visual.colorBits)),
    QM_STATE(GL_DEPTH_BITS, Integer(ctx.visual.depthBits)),
    QM_STATE(GL_STENCIL_BITS, Integer(ctx.visual.stencilBits)),
    QM_STATE(GL_RED_BITS, Integer(ctx.visual.redBits)),
    QM_STATE(GL_ACCUM_RED_BITS, Integer(ctx.visual.accumRedBits)),
    QM_STATE(GL_GREEN_BITS, Integer(ctx.visual.greenBits)),
    QM_STATE(GL_ACCUM_GREEN_BITS, Integer(ctx.visual.accumGreenBits)),
    QM_STATE(GL_BLUE_BITS, Integer(ctx.visual.blueBits)),
    QM_STATE(GL_ACCUM_BLUE_BITS, Integer(ctx.visual.accumBlueBits)),
    QM_STATE(GL_ALPHA_BITS, Integer(ctx.visual.alphaBits)),
    QM_STATE(GL_ACCUM_ALPHA_BITS, Integer(ctx.visual.accumAlphaBits)),

    // Limits
    QM_STATE(GL_SUBPIXEL_BITS, Integer(kSubpixelBits)),
    QM_STATE(GL_MAX_LIST_NESTING, Integer(kMaxListNesting)),
    QM_STATE(GL_MAX_EVAL_ORDER, Integer(kMaxEvalOrder)),
    QM_STATE(GL_MAX_LIGHTS, Integer(kMaxLights)),
    QM_STATE(GL_MAX_CLIP_PLANES, Integer(kMaxClipPlanes)),
    QM_STATE(GL_MAX_TEXTURE_SIZE, Integer(kMaxTextureSize)),
    QM_STATE(GL_MAX_TEXTURE_UNITS_ARB, Integer(kMaxTextureUnits)),
    QM_STATE(GL_MAX_TEXTURES_SGIS, Integer(kMaxTextureUnits)),
    QM_STATE(GL_MAX_PIXEL_MAP_TABLE, Integer(kMaxPixelMapSize)),
    QM_STATE(GL_MAX_VIEWPORT_DIMS, Integer(kMaxViewportSize, kMaxViewportSize)),
    QM_STATE(GL_MAX_ATTRIB_STACK_DEPTH, Integer(kMaxAttribStackDepth)),
    QM_STATE(GL_MAX_CLIENT_ATTRIB_STACK_DEPTH, Integer(kMaxClientAttribStackDepth)),
    QM_STATE(GL_MAX_NAME_STACK_DEPTH, Integer(kMaxNameStackDepth)),
    QM_STATE(GL_MAX_MODELVIEW_STACK_DEPTH, Integer(kMaxModelviewStackDepth)),
    QM_STATE(GL_MAX_PROJECTION_STACK_DEPTH, Integer(kMaxProjectionStackDepth)),
    QM_STATE(GL_MAX_TEXTURE_STACK_DEPTH, Integer(kMaxTextureStackDepth)),
    QM_STATE(GL_MAX_TEXTURE_LOD_BIAS_EXT, Plain(kMaxTextureLodBias)),
};

#undef QM_STATE

constexpr auto kStateByName = [] {
  auto rows = std::to_array(kStateByTopic);
  std::ranges::sort(rows, {}, &StateRow::pname);
  return rows;
}();

}  // namespace

StateReader FindStateReader(GLenum pname) {
  const auto* row = std::ranges::lower_bound(kStateByName, pname, {}, &StateRow::pname);
  return row != kStateByName.end() && row->pname == pname ? row->read : nullptr;
}

}  // namespace qm
