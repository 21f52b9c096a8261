// Textures in video memory: uploading them into one of the two heaps, and evicting them when memory runs out.
// Every routine flushes and waits for the chip before it frees or overwrites a block.
#pragma once

#include "hw/texture/card_state.h"

namespace qm {

struct GLContext;
struct TexLevel;

// Whether the chip can sample this complete texture at all. It cannot with a border, with DXT5 blocks, with a level
// that its layout has no room for, or with a mipmap filter over levels of differing card formats.
bool TexHwCanSample(const TexObj& texture);

// Gives the levels a new block and copies them there. `kind` says where they should go: kHeap2 prefers the second heap,
// kHeap1 allows only the first, any other value tries them in order. Returns the new residency: kStale without memory.
Residency TexDlUploadLevels(GLContext& ctx, TexObj& texture, Residency kind = Residency::kNever);

// Copies one changed level into the block of a resident texture. False when the texture turns out not to be resident.
[[nodiscard]] bool TexDlUploadLevelsSmall(GLContext& ctx, TexObj& texture, const TexLevel& level);

// Copies the card palette of the object's own table into its block. Returns kHeap1, or kStale without memory.
Residency TexDlUploadPalette(GLContext& ctx, TexObj& texture);

// Frees the blocks of the object's levels and of its palette, and marks both for download.
void TexHwFreeVideoMemory(GLContext& ctx, TexObj& texture);

// Frees the blocks of every texture of the process that lies in the first heap, to make room for a drawable's buffers.
void TexDlReleaseAll(GLContext& ctx);

// Frees the blocks of every texture of the process. The work of DevEvictTextures, which also marks the state dirty.
void TexDlEvictAll(GLContext& ctx);

// Before video memory may be lost. Every level has its packed copy, so it is enough that the chip comes to rest.
void TexDlSaveLevels(GLContext& ctx);

}  // namespace qm
