// The life cycle and validation of the pixel state, and the commands that set it.
#include <cmath>

#include "core/command.h"
#include "soft/pixel/buffer_units.h"
#include "soft/pixel/color_transfer.h"
#include "soft/pixel/pixel.h"

namespace qm {
namespace {

constexpr float kMaxSnappedZoom = 2048;

// Brings a zoom factor to a multiple of the coordinate quantum, mostly the next one away from zero.
float SnapZoom(float factor) {
  // Written as a negated comparison so that NaN, like a factor of 2048 or more in magnitude, is
  // returned as it came and never reaches the integer conversion.
  if (!(std::fabs(factor) < kMaxSnappedZoom)) return factor;
  // Half a quantum is added away from zero before rounding to nearest: a factor of 2.3 quanta
  // becomes 2.8 and ends as 3, and -2.3 ends as -3.
  const int64_t quanta = RoundToInt64(double{factor} / kCoordQuantum + (factor > 0 ? 0.5 : -0.5));
  return static_cast<float>(quanta) * kCoordQuantum;
}

// The error of a store mode that is refused, else GL_NO_ERROR. `name` is that of the unpack mode.
GLenum SetStoreMode(PixelStoreModes& modes, GLenum name, GLint value) {
  // Stores the value only when it is valid, so a refused call leaves the mode as it was.
  const auto setIf = [&](bool valid, int32_t& mode) -> GLenum {
    if (!valid) return GL_INVALID_VALUE;
    mode = value;
    return GL_NO_ERROR;
  };
  switch (name) {
    case GL_UNPACK_SWAP_BYTES: modes.swapBytes = value != 0; return GL_NO_ERROR;
    case GL_UNPACK_LSB_FIRST: modes.lsbFirst = value != 0; return GL_NO_ERROR;
    case GL_UNPACK_ROW_LENGTH: return setIf(value >= 0, modes.rowLength);
    case GL_UNPACK_SKIP_ROWS: return setIf(value >= 0, modes.skipRows);
    case GL_UNPACK_SKIP_PIXELS: return setIf(value >= 0, modes.skipPixels);
    case GL_UNPACK_ALIGNMENT: return setIf(value == 1 || value == 2 || value == 4 || value == 8, modes.alignment);
    default: return GL_INVALID_ENUM;
  }
}

// Finds the float that a name stands for. Null for any other name, which glPixelTransferf reports
// as GL_INVALID_ENUM.
float* ScaleOrBias(PixelTransfer& transfer, GLenum name) {
  switch (name) {
    case GL_RED_SCALE: return &transfer.scale.r;
    case GL_GREEN_SCALE: return &transfer.scale.g;
    case GL_BLUE_SCALE: return &transfer.scale.b;
    case GL_ALPHA_SCALE: return &transfer.scale.a;
    case GL_DEPTH_SCALE: return &transfer.depthScale;
    case GL_RED_BIAS: return &transfer.bias.r;
    case GL_GREEN_BIAS: return &transfer.bias.g;
    case GL_BLUE_BIAS: return &transfer.bias.b;
    case GL_ALPHA_BIAS: return &transfer.bias.a;
    case GL_DEPTH_BIAS: return &transfer.depthBias;
    default: return nullptr;
  }
}

}  // namespace

void PixStateInit(GLContext& ctx) {
  PixelModeState& modes = ctx.pixel.modes;
  modes.readBuffer = modes.readBufferRequested = ctx.visual.doubleBuffer ? GL_BACK : GL_FRONT;
}

// Assigning empty values drops the map tables and the working rows and leaves consistent state
// behind: each map is again the default of one entry, and the span buffers have capacity 0, so a
// later use would reserve them anew.
void PixStateFree(GLContext& ctx) {
  for (PixelMap& map : ctx.pixel.maps) map = {};
  ctx.pixel.spanBuffers = {};
}

void PixRefreshTransfer(GLContext& ctx) {
  PixelState& pixel = ctx.pixel;
  const PixelTransfer& transfer = pixel.modes.transfer;
  // A group counts as needed as soon as one of its settings differs from the default. The zoom is
  // left out, since it moves pixels without changing their values.
  pixel.transferNeeded = {
      .color = transfer.mapColor || transfer.scale != kUnitColor || transfer.bias != Color{},
      .depth = transfer.depthScale != 1 || transfer.depthBias != 0,
      .stencil = transfer.mapStencil || transfer.indexShift != 0 || transfer.indexOffset != 0,
  };
  // Components that an image lacks are the same for every pixel, so they go through the colour
  // transfer once here: 0 for red, green and blue, 1 for alpha.
  WithColorTransfer(pixel, ChannelMaxima(ctx), [&](auto apply) {
    pixel.transferFillColor = {apply(kChannelRed, 0), apply(kChannelGreen, 0), apply(kChannelBlue, 0),
                               apply(kChannelAlpha, 1)};
  });
  // The tables are only marked here. PixColorTables and PixIndexTables refill them when an image
  // asks for one, so a validation with no byte image after it costs no table work.
  pixel.identityTables.valid = pixel.transferTables.valid = pixel.indexTables.valid = false;
}

void ValidatePixelTransfer(GLContext& ctx) {
  // glReadBuffer has already reduced aliases such as GL_LEFT and GL_BACK_LEFT to these two names,
  // so comparing with them is enough.
  if (ctx.pixel.modes.readBuffer == GL_FRONT) ctx.buffers.readBufferRecord = &ctx.buffers.front;
  if (ctx.pixel.modes.readBuffer == GL_BACK) ctx.buffers.readBufferRecord = &ctx.buffers.back;
  // Fog counts as well as texture, because either one changes the colour of a fragment after the
  // pixel transfer.
  ctx.pixel.texturedFragments = ctx.texture.ActiveSlots().inEffect.object || ctx.enables.Has(Enable::kFog);
  PixRefreshTransfer(ctx);
}

void GLAPIENTRY glPixelStorei(GLenum name, GLint value) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  PixelStoreState& store = ctx.pixel.store;
  // The pack names run in the same order as the unpack names, so a pack name is moved to its
  // unpack twin and one switch serves both sets. GL_PACK_ROW_LENGTH, for one, lies 2 above
  // GL_PACK_SWAP_BYTES and becomes GL_UNPACK_ROW_LENGTH.
  const GLenum error = IsInRange(name, GL_PACK_SWAP_BYTES, GL_PACK_ALIGNMENT)
                           ? SetStoreMode(store.packModes, name - GL_PACK_SWAP_BYTES + GL_UNPACK_SWAP_BYTES, value)
                           : SetStoreMode(store.unpackModes, name, value);
  if (error != GL_NO_ERROR) return StateSetError(error);
  MarkDirty(ctx, Dirty::kPixel);
}

void GLAPIENTRY glPixelStoref(GLenum name, GLfloat value) {
  // Switches are tested against zero before any rounding: 0.3 turns one on, where rounding first
  // would turn it off. The other modes are rounded, so an alignment of 3.6 is taken as 4.
  const bool isSwitch = name == GL_PACK_SWAP_BYTES || name == GL_PACK_LSB_FIRST || name == GL_UNPACK_SWAP_BYTES ||
                        name == GL_UNPACK_LSB_FIRST;
  glPixelStorei(name, isSwitch ? value != 0 : RoundHalfAway(value));
}

void GLAPIENTRY glPixelZoom(GLfloat xfactor, GLfloat yfactor) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // Only the snapped factors are kept, so the drawing code never sees the exact values the
  // application gave. Negative factors and zero are accepted.
  ctx.pixel.modes.transfer.zoomX = SnapZoom(xfactor);
  ctx.pixel.modes.transfer.zoomY = SnapZoom(yfactor);
  MarkDirty(ctx, Dirty::kPixel);
}

void GLAPIENTRY glPixelTransferf(GLenum name, GLfloat value) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  PixelTransfer& transfer = ctx.pixel.modes.transfer;
  switch (name) {
    case GL_MAP_COLOR: transfer.mapColor = value != 0; break;
    case GL_MAP_STENCIL: transfer.mapStencil = value != 0; break;
    case GL_INDEX_SHIFT: transfer.indexShift = RoundHalfAway(value); break;
    case GL_INDEX_OFFSET: transfer.indexOffset = RoundHalfAway(value); break;
    default:
      // What is left is a plain float, stored without clamping; the clamp to [0, 1] comes when the
      // transfer is applied. An unknown name returns before anything is marked dirty.
      float* const factor = ScaleOrBias(transfer, name);
      if (!factor) return StateSetError(GL_INVALID_ENUM);
      *factor = value;
  }
  MarkDirty(ctx, Dirty::kPixel);
}

void GLAPIENTRY glPixelTransferi(GLenum name, GLint value) { glPixelTransferf(name, static_cast<GLfloat>(value)); }

void GLAPIENTRY glReadBuffer(GLenum mode) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // An auxiliary buffer keeps its own name, so the default case has only checks to make.
  GLenum buffer = mode;
  switch (mode) {
    case GL_FRONT:
    case GL_FRONT_LEFT:
    case GL_LEFT: buffer = GL_FRONT; break;
    case GL_BACK:
    case GL_BACK_LEFT:
      if (!ctx.visual.doubleBuffer) return StateSetError(GL_INVALID_OPERATION);
      buffer = GL_BACK;
      break;
    // No right-hand buffers are offered, so these valid names give GL_INVALID_OPERATION, and only
    // names outside the whole list give GL_INVALID_ENUM.
    case GL_FRONT_RIGHT:
    case GL_BACK_RIGHT:
    case GL_RIGHT: return StateSetError(GL_INVALID_OPERATION);
    default:
      if (!IsInRange(mode, GL_AUX0, GL_AUX3)) return StateSetError(GL_INVALID_ENUM);
      // With 2 auxiliary buffers GL_AUX1 passes and GL_AUX2 is refused, as 2 >= 2.
      if (static_cast<int>(mode - GL_AUX0) >= ctx.visual.auxBuffers) return StateSetError(GL_INVALID_OPERATION);
  }
  // The resolved name drives the reading, while the requested one keeps the application's own
  // word: GL_LEFT is stored as GL_FRONT and GL_LEFT. Both are written only after every check has
  // passed.
  ctx.pixel.modes.readBuffer = buffer;
  ctx.pixel.modes.readBufferRequested = mode;
  MarkDirty(ctx, Dirty::kPixel | Dirty::kDrawBuffer);
}

}  // namespace qm
