/*
 * Creates texture objects and gives their levels a shape, texel formats and host memory. A new
 * level is first described and allocated on the side and then moved into the texture, so that
 * running out of memory leaves the old level in place. Each replacement makes the card copy stale
 * and derives the texture's level count and card block again from level 0. Proxies take the same
 * path but get no texel memory.
 */
#include "hw/texture/tex_object.h"

#include <utility>

#include "base/multiples.h"
#include "core/command.h"
#include "core/memory.h"
#include "geom/xform/matrix.h"
#include "hw/texture/card_block.h"
#include "hw/texture/card_memory.h"
#include "hw/texture/texel_format.h"
#include "hw/validate.h"

namespace qm {
namespace {

// The object owns itself through `self`. Moving that into a local frees the object on return,
// after its video memory has been given up, so nothing may touch `texture` afterwards.
void TexObjDelete(GLContext& ctx, NamedObject& object) {
  TexObj& texture = static_cast<TexObj&>(object);
  TexHwFreeVideoMemory(ctx, texture);
  const Owned<TexObj> memory = std::move(texture.self);
}

uint32_t DimensionsOf(TexTarget target) {
  if (target == TexTarget::kSharedPalette) return 0;
  return target == TexTarget::k1D || target == TexTarget::kProxy1D ? 1 : 2;
}

// Replaces the generic compressed formats by definite ones. Only the RGB and RGBA ones end up
// compressed; alpha, luminance and intensity become plain formats.
GLenum ResolveInternalFormat(const TexLevelShape& shape) {
  switch (shape.internalFormat) {
    case GL_COMPRESSED_ALPHA_ARB: return GL_ALPHA8;
    case GL_COMPRESSED_LUMINANCE_ARB: return GL_LUMINANCE8;
    case GL_COMPRESSED_LUMINANCE_ALPHA_ARB:
    case GL_COMPRESSED_INTENSITY_ARB: return GL_RGBA8;
    case GL_COMPRESSED_RGB_ARB: return GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
    case GL_COMPRESSED_RGBA_ARB: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    // The encoder makes no interpolated alpha.
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT:
      // Blocks that come ready from the application can stay DXT5. Anything that must be encoded
      // here becomes DXT3, with explicit alpha.
      return shape.precompressed ? shape.internalFormat : GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    default: return shape.internalFormat;
  }
}

// Everything of a level but its memory.
TexLevel DescribeLevel(const GLContext& ctx, const TexLevelShape& shape) {
  TexLevel level;
  level.width = shape.width;
  level.height = shape.height;
  level.border = shape.border;
  // The logarithms come from the inner size: a width of 66 with a border of 1 gives 64 and a
  // log2Width of 6.
  level.innerWidth = shape.width - 2 * shape.border;
  level.innerHeight = shape.height - 2 * shape.border;
  level.innerWidthFloat = static_cast<float>(level.innerWidth);
  level.innerHeightFloat = static_cast<float>(level.innerHeight);
  level.log2Width = Log2Floor(static_cast<uint32_t>(level.innerWidth));
  level.log2Height = Log2Floor(static_cast<uint32_t>(level.innerHeight));
  level.requestedFormat = shape.internalFormat;
  level.internalFormat = ResolveInternalFormat(shape);

  const bool prefer32 =
      ctx.capabilities.Has(Capability::kTextures32Bit) && !ctx.capabilities.Has(Capability::kTextures16Bit);
  // The choice is made from the requested format, not the resolved one, and is dereferenced
  // untested, so the caller must pass a format that TexelChooseFormat takes. DXT5 is kept apart
  // because it is wanted only when the resolved format is still DXT5.
  const TexelChoice choice = level.internalFormat == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
                                 ? TexelChooseDxt5()
                                 : *TexelChooseFormat(shape.internalFormat, prefer32);
  level.baseFormat = choice.baseFormat;
  level.sysFormat = choice.sysFormat;
  // A level with a border gets no card format and no quad fetch. It lives as a plain image in host
  // memory.
  if (shape.border) {
    level.swFetch = choice.borderFetch;
    return level;
  }
  level.cardFormat = choice.cardFormat;
  level.format = choice.format;
  level.rgbFormat = choice.rgbFormat;
  level.swFetch = choice.format->fetch;
  level.swFetchQuads = choice.format->fetchQuads;
  return level;
}

// Takes over the memory of `old` when that is large enough.
[[nodiscard]] bool AllocatePackedCopy(const GLContext& ctx, const LevelLayout& layout, PackedCopy& packed,
                                      PackedCopy& old) {
  // Columns and rows count texels, or whole blocks when compressed: a compressed 16 by 8 level has
  // 4 columns and 2 rows. The placed counts can be larger, and stores then repeat the level to
  // fill them.
  const uint32_t cell = layout.compressed ? kBlockSide : 1;
  packed.size = layout.Bytes();
  packed.columns = DivideRoundingUp(layout.width, cell);
  packed.rows = DivideRoundingUp(layout.height, cell);
  packed.placedColumns = layout.PlacedWidth() / cell;
  packed.placedRows = layout.PlacedHeight() / cell;

  const size_t texelWords = packed.size / sizeof(uint32_t);
  // One allocation holds the texels, then the column offsets, then the row offsets.
  const size_t words = texelWords + packed.placedColumns + packed.placedRows;
  // The old memory is taken only when it is large enough, and after that nothing can fail. A
  // failed allocation leaves `old` untouched.
  packed.storage = old.storage.size() >= words ? std::move(old.storage) : AllocAligned32<uint32_t>(ctx, words);
  if (!packed.storage) return false;

  uint32_t* columnOffsets = packed.storage.data() + texelWords;
  uint32_t* rowOffsets = columnOffsets + packed.placedColumns;
  // A cell's place is its column offset plus its row offset, so two short tables replace a
  // computation for every cell.
  for (uint32_t x = 0; x < packed.placedColumns; ++x) columnOffsets[x] = layout.Offset(x * cell, 0);
  for (uint32_t y = 0; y < packed.placedRows; ++y) rowOffsets[y] = layout.Offset(0, y * cell);
  packed.bytes = reinterpret_cast<uint8_t*>(packed.storage.data());
  packed.columnOffsets = columnOffsets;
  packed.rowOffsets = rowOffsets;
  return true;
}

// A level with a border gets a linear image with the border texels in it, always newly allocated.
[[nodiscard]] bool AllocateTexels(const GLContext& ctx, TexLevel& level, TexLevel& old) {
  if (!level.border) return AllocatePackedCopy(ctx, LayoutOfLevel(level), level.packed, old.packed);
  level.image = AllocateArray<uint8_t>(ctx, level.width * level.height * level.sysFormat->texelBytes);
  return static_cast<bool>(level.image);
}

// Replacing an existing image gives up the texture's card memory, since the block was planned for
// the old levels. The block is planned last, from the new values.
void ReplaceLevel(GLContext& ctx, TexObj& texture, int32_t levelNumber, TexLevel&& level) {
  if (texture.levels[levelNumber].HasImage()) TexHwFreeVideoMemory(ctx, texture);
  texture.levels[levelNumber] = std::move(level);
  texture.card.residency = Residency::kStale;

  const TexLevel& base = texture.levels[0];
  texture.maxLog2 = Max(base.log2Width, base.log2Height);
  // A base of 64 by 16 has a maxLog2 of 6 and so 7 levels, down to 1 by 1. Without a base image
  // the count is 0, whatever other levels exist.
  texture.levelCount = base.HasImage() ? texture.maxLog2 + 1 : 0;
  texture.lodCrossover = HwReturnHalf();
  TexPlanCardBlock(texture);
}

}  // namespace

// The raw pointer is taken before `memory` moves into the object itself; from then on only
// `destroy` frees it.
TexObj* TexObjCreate(GLContext& ctx, GLuint name, TexTarget target) {
  Owned<TexObj> memory = Allocate<TexObj>(ctx);
  TexObj* texture = memory.get();
  if (!texture) return nullptr;
  texture->self = std::move(memory);
  texture->destroy = TexObjDelete;
  texture->target = target;
  texture->dimensions = DimensionsOf(target);
  texture->params.name = name;
  texture->completeness = TexFault::kNoImage;
  return texture;
}

bool TexHwAllocLevels(GLContext& ctx, TexObj& texture, int32_t levelNumber, const TexLevelShape& shape) {
  const bool proxy = IsProxy(texture.target);
  // The limit halves with each level and leaves out the border.
  if (Max(shape.width, shape.height) - 2 * shape.border > kMaxTextureSize >> levelNumber) {
    if (proxy) ReplaceLevel(ctx, texture, levelNumber, {});
    return Refuse(GL_INVALID_VALUE, false);
  }
  // An empty image is no error: it clears the level, and false tells the caller that there is
  // nothing to load.
  if (shape.width == 0 || shape.height == 0) {
    ReplaceLevel(ctx, texture, levelNumber, {});
    return false;
  }
  TexLevel level = DescribeLevel(ctx, shape);
  // This must come before ReplaceLevel, which would drop the old level and the memory that may be
  // reused.
  if (!proxy && !AllocateTexels(ctx, level, texture.levels[levelNumber])) return Refuse(GL_OUT_OF_MEMORY, false);
  ReplaceLevel(ctx, texture, levelNumber, std::move(level));
  return true;
}

}  // namespace qm
