#include "hw/texture/image_load.h"

#include <array>
#include <cstring>
#include <optional>

#include "core/command.h"
#include "core/memory.h"
#include "core/texture/texture.h"
#include "hw/dxt/dxt.h"
#include "hw/texture/card_memory.h"
#include "hw/texture/compressed_formats.h"
#include "hw/texture/download.h"
#include "hw/texture/texel_format.h"
#include "icd/command_buffer.h"
#include "soft/pixel/convert.h"
#include "soft/pixel/image.h"

namespace qm {
namespace {

constexpr int kRgbaBytes = 4;

TransferRect RectOf(const PixelSpan& span, TexPosition at) {
  return {at.x, at.y, static_cast<uint32_t>(span.width), static_cast<uint32_t>(span.height)};
}

// Points the span's destination at new memory for its whole size. Empty after GL_OUT_OF_MEMORY.
OwnedArray<uint8_t> UseTemporaryImage(const GLContext& ctx, PixelSpan& span, GLenum format) {
  auto image = AllocateArray<uint8_t>(ctx, span.width * span.height * PixComponentsPerGroup(format, GL_UNSIGNED_BYTE));
  if (!image) StateSetError(GL_OUT_OF_MEMORY);
  span.dst.SetPacked(format, GL_UNSIGNED_BYTE, image.data(), span.width);
  return image;
}

void UseSystemCopy(PixelSpan& span, const TexLevel& level, TexPosition at) {
  span.dst.SetPacked(level.sysFormat->format, GL_UNSIGNED_BYTE, level.image.data(), level.width);
  span.dst.skipPixels = at.x;
  span.dst.skipRows = at.y;
}

[[nodiscard]] bool Convert(GLContext& ctx, PixelSpan& span) {
  PixComputeDstLayout(span);
  return PixConvertImage(ctx, span, true);
}

// Whether the client's bytes are the components as they stand.
bool HasPlainBytes(const GLContext& ctx, const PixelSpan& span) {
  return span.src.type == GL_UNSIGNED_BYTE && span.src.format != GL_COLOR_INDEX && !ctx.pixel.transferNeeded.color;
}

// The row that takes the client's bytes without a conversion, if there is one.
const TexelFormat* DirectFormat(const TexLevel& level, GLenum clientFormat) {
  if (clientFormat == GL_RGB) return level.rgbFormat;
  if (clientFormat == GL_LUMINANCE) clientFormat = GL_RED;
  if (clientFormat == GL_LUMINANCE_ALPHA) clientFormat = kFormatRedAlpha;
  return clientFormat == level.sysFormat->format ? level.format : nullptr;
}

[[nodiscard]] bool StoreTexels(GLContext& ctx, PixelSpan& span, const TexLevel& level, TransferRect rect) {
  if (const TexelFormat* direct = DirectFormat(level, span.src.format); direct && HasPlainBytes(ctx, span)) {
    direct->store(level.packed, rect, {span.src.row, span.src.rowBytes});
    return true;
  }
  const auto image = UseTemporaryImage(ctx, span, level.sysFormat->format);
  if (!image || !Convert(ctx, span)) return false;
  level.format->store(level.packed, rect, {image.data(), span.dst.rowBytes});
  return true;
}

// The blocks of a rectangle, in row order. Gives the number of bytes that they take.
size_t TexStoreCompressedBlocks(const TexLevel& level, TransferRect rect, const uint8_t* blocks) {
  const TransferRect cells{rect.x / kBlockSide, rect.y / kBlockSide, BlocksAlong(rect.width), BlocksAlong(rect.height)};
  const size_t rowBytes = cells.width * BlockBytesOf(level.internalFormat);
  level.format->store(level.packed, cells, {blocks, rowBytes});
  return rowBytes * cells.height;
}

// The same for a whole level.
size_t TexHwStoreLevelPacked(const TexLevel& level, const uint8_t* blocks) {
  const LevelLayout layout = LayoutOfLevel(level);
  return TexStoreCompressedBlocks(level, {0, 0, layout.width, layout.height}, blocks);
}

[[nodiscard]] bool TexHwConvertImage(GLContext& ctx, DxtSource source, const TexLevel& level, TransferRect rect) {
  // The chip may sample all of a tiny level's block.
  std::array<uint8_t, kBlockSide * kBlockSide * kRgbaBytes> repeated;
  if (source.width <= 2 && source.height <= 2) {
    for (uint32_t i = 0; i < kBlockSide * kBlockSide; ++i) {
      const uint32_t from = i / kBlockSide % source.height * source.width + i % source.width;
      std::memcpy(&repeated[i * source.bytesPerTexel], source.texels + from * source.bytesPerTexel,
                  source.bytesPerTexel);
    }
    source.texels = repeated.data();
    source.width = source.height = kBlockSide;
  }
  const DxtAlpha alpha = level.format->texelBits == 4 ? DxtAlpha::kNone : DxtAlpha::kExplicit;
  const auto blocks = DxtCompressTexture(ctx, source, alpha);
  if (!blocks) return Refuse(GL_OUT_OF_MEMORY, false);
  TexStoreCompressedBlocks(level, rect, blocks.data());
  return true;
}

// Encodes a client image, for all of a compressed level or for a part of it.
[[nodiscard]] bool TexHwLoadLevelConverted(GLContext& ctx, PixelSpan& span, const TexLevel& level, TransferRect rect) {
  const GLenum format = span.src.format;
  const bool bgr = format == GL_BGR_EXT || format == GL_BGRA_EXT;
  const bool tight = span.src.rowBytes == static_cast<size_t>(span.width) * span.src.groupBytes;
  if ((bgr || format == GL_RGB || format == GL_RGBA) && tight && HasPlainBytes(ctx, span)) {
    const DxtChannelOrder order = bgr ? DxtChannelOrder::kBgr : DxtChannelOrder::kRgb;
    return TexHwConvertImage(ctx, {span.src.row, span.width, span.height, span.src.groupBytes, order}, level, rect);
  }
  const auto image = UseTemporaryImage(ctx, span, GL_RGBA);
  return image && Convert(ctx, span) &&
         TexHwConvertImage(ctx, {image.data(), span.width, span.height, kRgbaBytes}, level, rect);
}

// Into the level's copy in host memory. False when nothing was stored.
bool StoreClientImage(GLContext& ctx, PixelSpan& span, const TexLevel& level, TexPosition at) {
  if (span.width == 0 || span.height == 0) return false;
  const TransferRect rect = RectOf(span, at);
  if (BlockBytesOf(span.src.format) != 0) {
    TexStoreCompressedBlocks(level, rect, span.src.pointer);
    return true;
  }
  PixComputeSrcLayout(span);
  if (level.border) {
    UseSystemCopy(span, level, at);
    return Convert(ctx, span);
  }
  return IsCompressed(level) ? TexHwLoadLevelConverted(ctx, span, level, rect) : StoreTexels(ctx, span, level, rect);
}

// Texels whose pixels lie outside the drawable keep their values, except in a compressed level, where they turn black.
bool StoreFramebuffer(GLContext& ctx, PixelSpan& span, const TexLevel& level, TexPosition at) {
  if (span.width == 0 || span.height == 0) return false;
  if (level.border) {
    UseSystemCopy(span, level, at);
    return PixCopyFramebufferToImage(ctx, span);
  }
  const TransferRect whole = RectOf(span, at);
  const auto image = UseTemporaryImage(ctx, span, IsCompressed(level) ? GL_RGBA : level.sysFormat->format);
  const DxtSource texels{image.data(), span.width, span.height, kRgbaBytes};
  if (!image || !PixCopyFramebufferToImage(ctx, span)) return false;
  if (IsCompressed(level)) return TexHwConvertImage(ctx, texels, level, whole);

  const auto skipX = static_cast<uint32_t>(span.dst.skipPixels), skipY = static_cast<uint32_t>(span.dst.skipRows);
  const uint8_t* first = image.data() + skipY * span.dst.rowBytes + skipX * span.dst.groupBytes;
  level.format->store(level.packed, RectOf(span, {at.x + skipX, at.y + skipY}), {first, span.dst.rowBytes});
  return true;
}

// Brings a changed level into the block that the texture has, by packets or else by a copy while the chip rests.
bool UpdateResidentLevel(GLContext& ctx, TexObj& texture, const TexLevel& level, TransferRect changed) {
  if (!IsCompressed(level) && TexDlDownloadLevel(ctx, texture, level, changed)) return true;
  const Residency residency = texture.card.residency;
  const bool keepBlock =
      residency == Residency::kHeap1 || (residency == Residency::kHeap2 && texture.card.uploadFailed);
  return HardwareBoundFlag() && keepBlock && TexDlUploadLevelsSmall(ctx, texture, level);
}

}  // namespace

void TexHwLoadLevelFast(GLContext& ctx, PixelSpan& span, TexLevel& level, TexPosition at) {
  StoreClientImage(ctx, span, level, at);
}

void TexHwLoadCompressedChain(TexObj& texture, int32_t lastLevel, const void* blocks) {
  const auto* next = static_cast<const uint8_t*>(blocks);
  for (int32_t n = 0; n <= lastLevel; ++n) next += TexHwStoreLevelPacked(texture.levels[n], next);
}

void TexHwLoadLevel(GLContext& ctx, PixelSpan& span, TexObj& texture, TexLevel& level, TexPosition at) {
  const TransferRect changed = RectOf(span, at);
  if (!StoreClientImage(ctx, span, level, at) || level.cardOffset == kNotOnCard) return;
  if (UpdateResidentLevel(ctx, texture, level, changed)) {
    // Writing the address again makes the chip drop the texels that it has cached.
    return ctx.hw.shadow.Mark(RegAfter(RegTexAddress0, ctx.texture.activeUnit));
  }

  // A texture that changes is best kept in the first heap, which packets can reach.
  texture.card.residency = Residency::kStale;
  if (HardwareBoundFlag() && !texture.card.uploadFailed) {
    const Residency kind = IsCompressed(level) ? Residency::kNever : Residency::kHeap1;
    texture.card.uploadFailed = TexDlUploadLevels(ctx, texture, kind) == Residency::kStale;
  }
  TexObjMarkUsers(ctx, texture);
}

void TexHwLoadSubImage(GLContext& ctx, PixelSpan& span, TexObj& texture, TexLevel& level, TexPosition at) {
  if (StoreFramebuffer(ctx, span, level, at)) texture.card.residency = Residency::kStale;
}

}  // namespace qm
