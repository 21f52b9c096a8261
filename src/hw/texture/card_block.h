// The inside of a texture's block of video memory. The chip finds each level from the size of level 0 alone: the levels
// follow one another, and those of at most 4 x 4 share one block of 8 x 8 at the end.
#pragma once

#include <cstdint>

#include "core/texture/tex_obj.h"

namespace qm {

// Gives a place to level 0 and to each following level that continues its chain in size and card format. The other
// levels keep their texels in host memory until they fit.
void TexPlanCardBlock(TexObj& texture);

// Copies a level that has a place into a block of the planned size.
void TexCopyLevelToBlock(const TexObj& texture, const TexLevel& level, uint8_t* block);

// Puts the texture's tiny levels together in TinyBlockBytes of memory.
void TexAssembleTinyBlock(const TexObj& texture, uint8_t* tinyBlock);

}  // namespace qm
