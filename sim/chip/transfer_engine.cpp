/*
 * Carries out image transfers and rectangle fills directly on the chip's memory. A transfer is
 * either copied as one run of bytes or placed texel by texel through TiledOffset, with CopyInto
 * checking each write; a fill goes through a SurfaceWindow, which does its own checks. A fault
 * midway leaves the earlier texels written.
 */
#include "sim/chip/transfer_engine.h"

#include <algorithm>
#include <string>

#include "sim/chip/fault.h"
#include "sim/chip/surface_window.h"
#include "sim/chip/texture_tiling.h"

namespace sim {
namespace {

void CopyInto(std::span<std::byte> block, size_t offset, std::span<const std::byte> bytes) {
  if (offset + bytes.size() > block.size()) {
    throw ChipFault("a transfer writes up to byte " + std::to_string(offset + bytes.size()) + ", but its block has " +
                    std::to_string(block.size()) + " from the destination");
  }
  std::ranges::copy(bytes, block.subspan(offset).begin());
}

}  // namespace

void TransferImage(ChipBus& bus, const ImagePacket& packet) {
  const auto& [destination, order, bits, pitch, rect] = packet.target;
  const std::span<std::byte> block = bus.FindBlock(ChipHeap::kFirst, destination);
  const std::span<const std::byte> data = std::as_bytes(packet.data);
  if (order == qm::TransferOrder::kCardLayout) {
    if (rect.x != 0 || rect.y != 0) throw ChipFault("a transfer of plain bytes has a position");
    // The data is already in the card's order, so only its size counts: 8 x 8 at 4 bits is 32
    // bytes. The packet must hold at least that much.
    return CopyInto(block, 0, data.first(rect.width * rect.height * bits / 8));
  }

  if (rect.x + rect.width > pitch) throw ChipFault("a transfer's rectangle reaches beyond its pitch");
  const size_t texelBytes = bits / 8;
  // Each row of the data starts on a whole 32-bit word, so the step between rows can exceed the
  // texels' own bytes.
  const size_t rowBytes = qm::ImageTransferDataWords(order, bits, rect.width, 1) * sizeof(uint32_t);
  for (uint32_t y = 0; y < rect.height; ++y) {
    for (uint32_t x = 0; x < rect.width; ++x) {
      CopyInto(block, TiledOffset(bits, pitch, rect.x + x, rect.y + y),
               data.subspan(y * rowBytes + x * texelBytes, texelBytes));
    }
  }
}

void FillRectangle(ChipBus& bus, const RectFillPacket& packet, uint32_t writeMask) {
  const auto& [destination, order, bits, pitch, rect] = packet.target;
  const SurfaceWindow surface(bus, "fill", destination, pitch * bits / 8, bits == 32);
  for (uint32_t y = rect.y; y < rect.y + rect.height; ++y) {
    for (uint32_t x = rect.x; x < rect.x + rect.width; ++x) {
      // Bits outside the mask keep their old value: with a mask of 0x00ffffff, filling 0x80ffffff
      // with 0xff102030 leaves 0x80102030.
      surface.Write(x, y, (surface.Read(x, y) & ~writeMask) | (packet.value & writeMask));
    }
  }
}

}  // namespace sim
