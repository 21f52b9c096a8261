// The encoder for DXT1 and DXT3 blocks, and the decoder of their colours.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/owned.h"
#include "hw/dxt/block_format.h"

namespace qm {

struct GLContext;

enum class DxtChannelOrder : uint8_t { kRgb, kBgr };
enum class DxtAlpha : uint8_t { kNone, kExplicit };  // 8-byte and 16-byte blocks

// Tightly packed rows of texels. A texel's fourth byte is its alpha; one of three bytes is opaque.
struct DxtSource {
  const uint8_t* texels;
  int width;
  int height;
  int bytesPerTexel;
  DxtChannelOrder order = DxtChannelOrder::kRgb;
};

constexpr size_t DxtImageSize(int width, int height, DxtAlpha alpha) {
  const size_t blockBytes = alpha == DxtAlpha::kNone ? sizeof(ColorBlock) : sizeof(AlphaColorBlock);
  return blockBytes * BlocksAlong(width) * BlocksAlong(height);
}

// Writes DxtImageSize bytes: the blocks left to right, their rows top to bottom. Safe on any number of threads.
void DxtCompressImage(const DxtSource& source, DxtAlpha alpha, uint8_t* blocks);

// The same into a new buffer, which is empty when there is no memory for it.
OwnedArray<uint8_t> DxtCompressTexture(const GLContext& ctx, const DxtSource& source, DxtAlpha alpha);

// The four colours of a block as A8R8G8B8, the endpoints expanded by a plain shift.
std::array<uint32_t, 4> DxtDecodeColorBlock(const ColorBlock& block);

}  // namespace qm
