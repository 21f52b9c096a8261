// Colour tables as the chip takes them: 256 entries of 16 bits.
#pragma once

#include "core/texture/tex_obj.h"

namespace qm {

struct GLContext;

// Null for an internal format that a colour table cannot have.
const PaletteFormat* TexHwChoosePaletteFormat(GLenum internalFormat);

// Makes the card entries of the object's own table again after its entries changed, and gets them to the chip.
void TexHwLoadPalette(GLContext& ctx, TexObj& texture);

}  // namespace qm
