// Storing into and fetching from a packed copy: one body of each for all texel formats.
#pragma once

#include <array>
#include <bit>
#include <cstring>

#include "base/rounding.h"
#include "hw/texture/texel_convert.h"
#include "hw/texture/texel_format.h"

namespace qm {

// Stores columns `x` up to but not including `end` of one row. `line` is where the row begins in
// the packed copy, and the source texels follow one another without gaps.
template <auto kConvert, size_t kSourceBytes>
void TexelStoreRow(const PackedCopy& packed, uint8_t* line, uint32_t x, uint32_t end, const uint8_t* source) {
  using CardTexel = decltype(kConvert(source));
  // So many texels of a row are neighbours in a tile.
  constexpr uint32_t kRun = sizeof(CardTexel) == 1 ? 4 : sizeof(CardTexel) <= 4 ? 8 : 1;
  const uint32_t* const offsets = packed.columnOffsets;
  // A level narrower than its placed width is repeated across it: with 2 columns of 8 placed,
  // texel 1 goes to columns 1, 3, 5 and 7.
  const bool repeated = packed.columns < packed.placedColumns;

  while (x < end) {
    // Whole runs go out in one copy, the ragged ends singly. From 5 to 18 with runs of 8, texels 5
    // to 7 go singly, 8 to 15 as a run, and 16 and 17 singly.
    if (!repeated && x % kRun == 0) {
      for (; x + kRun <= end; x += kRun, source += kRun * kSourceBytes) {
        CardTexel run[kRun];
        for (uint32_t i = 0; i < kRun; ++i) run[i] = kConvert(source + i * kSourceBytes);
        std::memcpy(line + offsets[x], run, sizeof run);
      }
      // Without this, a row that ends on a run would go on to read and store one texel too many.
      if (x == end) return;
    }
    const CardTexel texel = kConvert(source);
    for (uint32_t copy = x; copy < packed.placedColumns; copy += packed.columns) {
      std::memcpy(line + offsets[copy], &texel, sizeof texel);
    }
    ++x;
    source += kSourceBytes;
  }
}

// The rectangle counts cells, which are blocks in a compressed level, and must lie within the
// level. Rows repeat downwards as columns do across, and each copy is converted from the source
// again.
template <auto kConvert, size_t kSourceBytes>
void TexelStore(const PackedCopy& packed, TransferRect rect, TexelRows source) {
  for (uint32_t row = 0; row < rect.height; ++row) {
    for (uint32_t y = rect.y + row; y < packed.placedRows; y += packed.rows) {
      TexelStoreRow<kConvert, kSourceBytes>(packed, packed.bytes + packed.rowOffsets[y], rect.x, rect.x + rect.width,
                                            source.first + row * source.rowBytes);
    }
  }
}

// Gives texel (x, y) of a level, which has it.
using TexelReader = Texel (*)(const TexLevel& level, const TexInEffect& texture, uint32_t x, uint32_t y);

template <class CardTexel, Texel (*kExpand)(CardTexel)>
QM_INLINE Texel TexelRead(const TexLevel& level, const TexInEffect&, uint32_t x, uint32_t y) {
  return kExpand(LoadUnaligned<CardTexel>(level.packed.At(x, y)));
}

// The texture must have a palette here, as the pointer is not tested.
QM_INLINE Texel TexelReadIndex(const TexLevel& level, const TexInEffect& texture, uint32_t x, uint32_t y) {
  return TexelExpandCI(*level.packed.At(x, y), texture.paletteObject->colorTable);
}

// Channels must lie in 0 to 1, since nothing clamps them here; 0.2 becomes 51.
inline Texel BorderTexel(const TexInEffect& texture) {
  const Color& color = texture.object->params.borderColor;
  const auto byte = [](float channel) { return static_cast<uint8_t>(RoundToInt(channel * 255)); };
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

// The sides are powers of two, so several rows or columns can be tested at once by joining their bits.
QM_INLINE bool IsInside(const TexLevel& level, int32_t row, int32_t column) {
  // For a height of 64, -64 has every bit from bit 6 up set, so rows 0 to 63 give 0, while 64 and
  // -1 do not. This holds only for levels without a border, whose sides are powers of two.
  return ((row & -level.height) | (column & -level.width)) == 0;
}

// Fetches take row before column, readers take x before y. The test comes first because a negative
// position would turn into a huge unsigned one.
template <TexelReader kRead>
Texel TexelFetch(const TexLevel& level, const TexInEffect& texture, int32_t row, int32_t column) {
  return IsInside(level, row, column) ? kRead(level, texture, column, row) : BorderTexel(texture);
}

// One test covers all four texels of a quad. If any of them lies outside, each goes through
// `swFetch`, which settles every position by itself.
template <TexelReader kRead>
void TexelFetchQuads(const TexLevel& level, const TexInEffect& texture, const QuadPosition* positions,
                     TexelQuad* __restrict quads, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const QuadPosition& at = positions[i];
    if (IsInside(level, at.row0 | at.row1, at.column0 | at.column1)) [[likely]]
      quads[i] = ReadQuad(at, [&](int32_t row, int32_t column) { return kRead(level, texture, column, row); });
    else
      quads[i] = ReadQuad(at, [&](int32_t row, int32_t column) { return level.swFetch(level, texture, row, column); });
  }
}

}  // namespace qm
