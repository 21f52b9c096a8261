#include "hw/texture/download.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "hw/texture/card_block.h"
#include "hw/texture/texel_format.h"
#include "hw/texture/texture_table.h"
#include "icd/access.h"
#include "icd/command_buffer.h"

namespace qm {
namespace {

void TexDlEmitSyncPacket(GLContext& ctx, uint32_t pitchBytes, uint32_t bits) {
  const auto packet = FormatPacket(pitchBytes, bits);
  std::ranges::copy(packet, HwReserveCommandSpace(ctx, packet.size()));
  HwCommitCommandSpace(ctx, packet.size());
}

// A format packet opens a submission of its own.
void TexDlSyncPacket(GLContext& ctx, uint32_t pitchBytes, uint32_t bits) {
  ctx.procs.flush(ctx);
  TexDlEmitSyncPacket(ctx, pitchBytes, bits);
}

// Sets the transfer engine to a texture's depth, and back to the display's.
class Transfer {
 public:
  Transfer(GLContext& ctx, TransferOrder order, uint32_t bits, uint32_t pitch)
      : ctx_(ctx), order_(order), bits_(bits), pitch_(pitch) {
    TexDlSyncPacket(ctx, pitch * bits / 8, bits);
  }
  ~Transfer() {
    int width = 0, height = 0, displayBits = 0;
    ctx_.services.getDrawableDims(ctx_, width, height, displayBits);
    TexDlSyncPacket(ctx_, pitch_ * bits_ / 8, displayBits);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Queues one packet with its header written, and gives the place of its texels for the caller to fill.
  [[nodiscard]] uint8_t* TexDlBlitHeader(const uint8_t* destination, TransferRect rect) const {
    const auto offset = static_cast<uint32_t>(destination - ctx_.device.heapBase);
    const size_t words = kImageTransferHeaderWords + ImageTransferDataWords(order_, bits_, rect.width, rect.height);
    uint32_t* packet = HwReserveCommandSpace(ctx_, words);
    HwCommitCommandSpace(ctx_, words);
    return reinterpret_cast<uint8_t*>(
        std::ranges::copy(ImageTransferHeader(offset, order_, bits_, pitch_, rect), packet).out);
  }

  // One packet of whole rows that are in the card's layout already.
  void QueueRows(const uint8_t* destination, const void* bytes, uint32_t rows) const {
    std::memcpy(TexDlBlitHeader(destination, {0, 0, pitch_, rows}), bytes, pitch_ * rows * bits_ / 8);
  }

 private:
  GLContext& ctx_;
  const TransferOrder order_;
  const uint32_t bits_;
  const uint32_t pitch_;
};

bool FitsInOnePacket(const GLContext& ctx, TransferOrder order, uint32_t bits, uint32_t width, uint32_t height) {
  const size_t words = kImageTransferHeaderWords + ImageTransferDataWords(order, bits, width, height);
  return words < static_cast<size_t>(ctx.device.commands.end - ctx.device.commands.start);
}

bool WriteCardBytes(GLContext& ctx, const uint8_t* destination, const uint8_t* bytes, uint32_t bits, uint32_t pitch,
                    uint32_t rows) {
  constexpr TransferOrder kOrder = TransferOrder::kCardLayout;
  if (!FitsInOnePacket(ctx, kOrder, bits, pitch, 1)) return false;
  const uint32_t rowsPerPacket = pitch > kMinLevelSide && FitsInOnePacket(ctx, kOrder, bits, pitch, rows) ? rows : 1;
  const Transfer transfer(ctx, kOrder, bits, pitch);
  for (uint32_t row = 0; row < rows; row += rowsPerPacket) {
    const uint32_t offset = row * pitch * bits / 8;
    transfer.QueueRows(destination + offset, bytes + offset, rowsPerPacket);
  }
  return true;
}

// Sends the whole packed copy, or the whole 8 x 8 block in which a tiny level of large texels lies.
bool TexDlWriteLevel(GLContext& ctx, const TexObj& texture, const TexLevel& level, const uint8_t* cardCopy) {
  const LevelLayout layout = LayoutOfLevel(level);
  const uint8_t* bytes = level.packed.bytes;
  if (!layout.IsTiny()) {
    return WriteCardBytes(ctx, cardCopy, bytes, layout.bits, layout.PlacedWidth(), layout.PlacedHeight());
  }
  if (layout.bits > 8) {
    std::array<uint8_t, TinyBlockBytes(32)> block{};
    TexAssembleTinyBlock(texture, block.data());
    return WriteCardBytes(ctx, cardCopy, block.data(), layout.bits, kMinLevelSide, kMinLevelSide);
  }
  if (!texture.card.singleTinyLevel) {
    const uint32_t place = TinyLevelOffset(layout.bits, Max(layout.width, layout.height));
    return WriteCardBytes(ctx, cardCopy + place, bytes, layout.bits, kTinySide, kTinySide);
  }
  const Transfer transfer(ctx, TransferOrder::kCardLayout, layout.bits, kTinySide);
  for (const uint32_t side : {4, 2, 1})
    transfer.QueueRows(cardCopy + TinyLevelOffset(layout.bits, side), bytes, kTinySide);
  return true;
}

// Rows of a rectangle in their plain order, each padded with zeros to a whole word.
template <class CardTexel>
void GatherRows(const PackedCopy& packed, TransferRect rect, uint8_t* out) {
  const uint32_t padding = -(rect.width * sizeof(CardTexel)) % sizeof(uint32_t);
  for (uint32_t y = rect.y; y < rect.y + rect.height; ++y) {
    for (uint32_t x = rect.x; x < rect.x + rect.width; ++x, out += sizeof(CardTexel)) {
      std::memcpy(out, packed.At(x, y), sizeof(CardTexel));
    }
    out = std::fill_n(out, padding, 0);
  }
}

// Lets the chip place the texels. Only a full-screen window spends a packet on each row of a large rectangle.
bool WriteRectangle(GLContext& ctx, const TexLevel& level, const uint8_t* cardCopy, TransferRect rect) {
  constexpr TransferOrder kOrder = TransferOrder::kRectangle;
  const LevelLayout layout = LayoutOfLevel(level);
  // The packet carries no height, so it cannot describe a level that is folded, split or repeated.
  if (layout.bits <= 8 || !layout.IsStraight() || layout.height < kMinLevelSide) return false;

  const bool whole = FitsInOnePacket(ctx, kOrder, layout.bits, rect.width, rect.height);
  if (!whole && !ctx.capabilities.Has(Capability::kFullScreen)) return false;
  if (!FitsInOnePacket(ctx, kOrder, layout.bits, rect.width, 1)) return false;

  const Transfer transfer(ctx, kOrder, layout.bits, layout.width);
  const auto gather = layout.bits == 16 ? GatherRows<uint16_t> : GatherRows<uint32_t>;
  const uint32_t rowsPerPacket = whole ? rect.height : 1;
  for (uint32_t row = 0; row < rect.height; row += rowsPerPacket) {
    const TransferRect piece{rect.x, rect.y + row, rect.width, rowsPerPacket};
    gather(level.packed, piece, transfer.TexDlBlitHeader(cardCopy, piece));
  }
  return true;
}

// A Transfer submits its texels when it ends, so by then it is known whether the kernel driver has refused them.
bool TransfersArrived(const GLContext& ctx) { return !ctx.device.commands.discarding; }

bool CanSendTo(const std::atomic<Residency>& residency) {
  return HardwareBoundFlag() && residency == Residency::kHeap1;
}

}  // namespace

bool TexDlDownloadLevel(GLContext& ctx, TexObj& texture, const TexLevel& level, TransferRect changed) {
  if (!CanSendTo(texture.card.residency)) return false;
  const DeviceAccess access(ctx);
  const TexTableLock lock;
  if (!access) texture.card.residency = Residency::kStale;
  // Another thread may have evicted the texture meanwhile.
  if (!CanSendTo(texture.card.residency)) return false;
  const uint8_t* cardCopy = texture.card.levels.memory + level.cardOffset;
  const bool written = WriteRectangle(ctx, level, cardCopy, changed) || TexDlWriteLevel(ctx, texture, level, cardCopy);
  return written && TransfersArrived(ctx);
}

bool TexDlWritePalette(GLContext& ctx, TexObj& texture) {
  if (!CanSendTo(texture.card.paletteResidency)) return false;
  const DeviceAccess access(ctx);
  const TexTableLock lock;
  if (!access || !CanSendTo(texture.card.paletteResidency)) return false;
  const auto* entries = reinterpret_cast<const uint8_t*>(texture.colorTable.cardEntries.data());
  if (!WriteCardBytes(ctx, texture.card.palette.memory, entries, 16, kCardPaletteEntries, 1)) return false;
  ctx.hw.shadow.Store(kPaletteReload, true);
  ctx.hw.shadow.Mark(RegTexConfig);
  return TransfersArrived(ctx);
}

}  // namespace qm
