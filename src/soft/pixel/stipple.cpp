// The polygon stipple as an image: its packing for the rasterizer, and glGetPolygonStipple.
#include "core/command.h"
#include "soft/pixel/convert.h"
#include "soft/pixel/pixel.h"

namespace qm {

// Packs each four stipple bytes into one word with the first byte highest, so 0x80, 0, 0, 1 give
// 0x80000001. The query converts the stored bytes, not these words.
void SwPackStipple(GLContext& ctx) {
  const uint8_t* bytes = ctx.polygonStipple.data();
  for (uint32_t& word : ctx.raster.polygonStipple) {
    word = uint32_t{bytes[0]} << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
    bytes += sizeof word;
  }
}

void GLAPIENTRY glGetPolygonStipple(GLubyte* mask) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  PixelSpan span;
  PixInitPackSpan(ctx, span, kPolygonStippleSide, kPolygonStippleSide, GL_COLOR_INDEX, GL_BITMAP, mask);
  span.src.SetPacked(GL_COLOR_INDEX, GL_BITMAP, ctx.polygonStipple.data(), kPolygonStippleSide);
  // The layouts derive from the formats and pointers set above, so they must follow them and
  // precede the conversion.
  PixComputeSrcLayout(span);
  PixComputeDstLayout(span);
  static_cast<void>(PixConvertImage(ctx, span, false));
}

}  // namespace qm
