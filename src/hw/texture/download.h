// Changes to a resident texture or palette, sent through the command buffer so that they reach the chip in order with
// the drawing that was queued before them.
#pragma once

#include "core/texture/tex_obj.h"
#include "wire/packets.h"

namespace qm {

struct GLContext;

// Sends a changed rectangle, or all, of the packed copy of an uncompressed level that has a place in the block. False
// when the card still has the old texels: the texture is not in the first heap, the chip cannot be had, not even one
// row fits into a command buffer, or a submission is refused.
[[nodiscard]] bool TexDlDownloadLevel(GLContext& ctx, TexObj& texture, const TexLevel& level, TransferRect changed);

// Sends the card palette of the object's own table. False when the card still has the old one.
[[nodiscard]] bool TexDlWritePalette(GLContext& ctx, TexObj& texture);

}  // namespace qm
