/*
 * Builds the 256-entry tables that turn an unsigned byte, channel by channel, into colour-buffer
 * units, and hands out the one that suits the image. A table is filled when it is asked for while
 * its valid flag is false, and is then shared through the context until PixRefreshTransfer clears
 * the flag. The channel maxima are multiplied into the entries, so a change of colour buffer makes
 * a table as stale as a change of transfer state.
 */
#include "soft/pixel/lookup_tables.h"

#include "base/conversions.h"
#include "soft/pixel/buffer_units.h"
#include "soft/pixel/color_transfer.h"

namespace qm {
namespace {

template <class Entry>
void Fill(ByteToFloatTables& tables, Entry entry) {
  for (int channel = 0; channel < kChannelCount; ++channel)
    for (int byte = 0; byte <= UINT8_MAX; ++byte) tables.channels[channel][byte] = entry(channel, byte);
  tables.valid = true;
}

// Unlike the span steps, a shift to the right rounds to the nearest index, ties to even.
uint32_t ShiftedIndex(const PixelTransfer& transfer, uint32_t index) {
  // The clamp keeps both shifts defined: a left shift by 32 leaves nothing in the low 32 bits, and
  // a right shift by 16 takes any byte to 0.
  const int32_t shift = Clamp(transfer.indexShift, -16, 32);
  const uint32_t offset = transfer.indexOffset;
  if (shift >= 0) return static_cast<uint32_t>(uint64_t{index} << shift) + offset;
  // The odd part of the offset joins before rounding, so that a tie is settled by the parity of
  // the sum. Index 5 with shift -1 and offset 1 gives 2.5 + 1 = 3.5, hence 4; rounding 2.5 first
  // would give 3.
  const uint32_t odd = offset & 1;
  return RoundToInt(static_cast<float>(index) / (1 << -shift) + odd) + (offset - odd);
}

void PixBuildIdentityTables(GLContext& ctx) {
  const Color maxima = ChannelMaxima(ctx);
  Fill(ctx.pixel.identityTables, [&](int channel, int byte) { return kByteToFloat[byte] * maxima[channel]; });
}

// Unlike the span steps, this works in double precision.
void PixBuildTransferTables(GLContext& ctx) {
  const PixelTransfer& transfer = ctx.pixel.modes.transfer;
  const Color maxima = ChannelMaxima(ctx);
  Fill(ctx.pixel.transferTables, [&](int channel, int byte) {
    double value = Clamp(byte * (1.0 / UINT8_MAX) * transfer.scale[channel] + transfer.bias[channel], 0.0, 1.0);
    if (transfer.mapColor) {
      const PixelMap& map = ctx.pixel.Map(GL_PIXEL_MAP_R_TO_R + channel);
      // The clamp above keeps this subscript inside the map: with 4 entries, 0.4 gives 1.2 and so
      // entry 1, and 1.0 gives entry 3.
      value = map.Entries()[RoundToInt64(value * (map.size - 1))].color;
    }
    return static_cast<float>(value * maxima[channel]);
  });
}

void PixBuildIndexTables(GLContext& ctx) {
  const Color maxima = ChannelMaxima(ctx);
  Fill(ctx.pixel.indexTables, [&](int channel, int byte) {
    const uint32_t index = ShiftedIndex(ctx.pixel.modes.transfer, byte);
    return LookUpIndex(ctx.pixel.Map(GL_PIXEL_MAP_I_TO_R + channel), index).color * maxima[channel];
  });
}

}  // namespace

const ByteToFloatTables& PixColorTables(GLContext& ctx) {
  PixelState& pixel = ctx.pixel;
  if (pixel.transferNeeded.color) {
    if (!pixel.transferTables.valid) PixBuildTransferTables(ctx);
    return pixel.transferTables;
  }
  if (!pixel.identityTables.valid) PixBuildIdentityTables(ctx);
  return pixel.identityTables;
}

const ByteToFloatTables& PixIndexTables(GLContext& ctx) {
  if (!ctx.pixel.indexTables.valid) PixBuildIndexTables(ctx);
  return ctx.pixel.indexTables;
}

}  // namespace qm
