// Turning a client image or a rectangle of the frame buffer into the texels of a level, and reading a level back.
// A span brings the source and its size; positions count from the level's corner, the border included.
#pragma once

#include <cstdint>

#include "core/texture/tex_obj.h"
#include "soft/pixel/span.h"

namespace qm {

struct TexPosition {
  uint32_t x, y;
};

// Fills a level that was just allocated. Its download is left to the caller or to the next validation.
void TexHwLoadLevelFast(GLContext& ctx, PixelSpan& span, TexLevel& level, TexPosition at);

// Fills levels 0 to `lastLevel`, all just allocated, from their compressed images, which follow one another.
void TexHwLoadCompressedChain(TexObj& texture, int32_t lastLevel, const void* blocks);

// Replaces a rectangle of a level, on the card too. In a compressed level it must consist of whole blocks.
void TexHwLoadLevel(GLContext& ctx, PixelSpan& span, TexObj& texture, TexLevel& level, TexPosition at);

// Replaces a rectangle of a level from the frame buffer, and leaves the texture for the next validation to download.
void TexHwLoadSubImage(GLContext& ctx, PixelSpan& span, TexObj& texture, TexLevel& level, TexPosition at);

// Converts the rows of a level from `firstRow` on into the span's destination, with pixel transfer. Colour indices
// are read through the palette, and as zeros when there is none.
void TexHwReadImage(GLContext& ctx, PixelSpan& span, const TexInEffect& texture, const TexLevel& level,
                    int32_t firstRow);

// The size of a level's compressed image, or 0 when it has none. With a destination, the blocks go there in row order.
uint32_t TexGetCompressedImage(const TexLevel& level, void* destination);

}  // namespace qm
