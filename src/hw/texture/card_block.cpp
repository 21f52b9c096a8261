/*
 * Plans where the levels of a texture lie within one block, and copies them there.
 * TexPlanCardBlock counts the levels that form a chain and writes their offsets, the block's size
 * and the mark for a single tiny level. The copying routines and TexHwCanSample read those
 * results, so the plan has to be made again after a level changes its size or format.
 */
#include "hw/texture/card_block.h"

#include <cstring>

#include "hw/texture/card_memory.h"
#include "hw/texture/texel_format.h"

namespace qm {
namespace {

bool ContinuesChain(const TexLevel& base, const TexLevel& level, uint32_t levelNumber) {
  return level.packed.bytes && level.width == Max(base.width >> levelNumber, 1) &&
         level.height == Max(base.height >> levelNumber, 1) && level.cardFormat == base.cardFormat &&
         level.format->texelBits == base.format->texelBits && !HoldsDxt5(level);
}

uint32_t CountChainLevels(const TexObj& texture) {
  uint32_t count = 0;
  for (; count < texture.levelCount && ContinuesChain(texture.levels[0], texture.levels[count], count); ++count) {
    // Unlike a level that merely ends the chain, one that the chip cannot read leaves the whole
    // texture without a place.
    if (!LayoutOfLevel(texture.levels[count]).ChipCanRead()) return 0;
  }
  return count;
}

void PlaceInTinyBlock(const TexObj& texture, const TexLevel& level, uint8_t* tinyBlock) {
  for (const int32_t side : {4, 2, 1}) {
    if (texture.card.singleTinyLevel || side == Max(level.width, level.height)) {
      PlaceTinyLevel(level.packed.bytes, level.format->texelBits, side, tinyBlock);
    }
  }
}

}  // namespace

void TexPlanCardBlock(TexObj& texture) {
  CardTexture& card = texture.card;
  card.chainLevels = CountChainLevels(texture);
  card.cardSize = 0;
  card.singleTinyLevel = false;
  for (TexLevel& level : texture.levels) level.cardOffset = kNotOnCard;

  uint32_t bigLevelBytes = 0;
  for (uint32_t n = 0; n < card.chainLevels; ++n) {
    const LevelLayout layout = LayoutOfLevel(texture.levels[n]);
    // Tiny levels do not advance bigLevelBytes, so they share an offset: after big levels of 512
    // and 128 bytes, each gets 640.
    texture.levels[n].cardOffset = bigLevelBytes;
    if (layout.IsTiny()) {
      card.cardSize = bigLevelBytes + TinyBlockBytes(layout.bits);
      card.singleTinyLevel = card.chainLevels == 1 && layout.bits <= 8;
    } else {
      card.cardSize = bigLevelBytes += layout.Bytes();
    }
  }
}

bool TexHwCanSample(const TexObj& texture) {
  // A texture without levels still needs one, so it fails here instead of passing with 0 >= 0.
  const uint32_t needed = IsMipmapFilter(texture.params.minFilter) ? Max(texture.levelCount, 1u) : 1;
  return texture.card.chainLevels >= needed;
}

void TexCopyLevelToBlock(const TexObj& texture, const TexLevel& level, uint8_t* block) {
  if (LayoutOfLevel(level).IsTiny()) {
    PlaceInTinyBlock(texture, level, block + level.cardOffset);
  } else {
    std::memcpy(block + level.cardOffset, level.packed.bytes, level.packed.size);
  }
}

void TexAssembleTinyBlock(const TexObj& texture, uint8_t* tinyBlock) {
  for (uint32_t n = 0; n < texture.card.chainLevels; ++n) {
    if (LayoutOfLevel(texture.levels[n]).IsTiny()) PlaceInTinyBlock(texture, texture.levels[n], tinyBlock);
  }
}

}  // namespace qm
