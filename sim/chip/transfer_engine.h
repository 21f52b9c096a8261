// The chip's 2D engine: image transfers into texture memory, and fills of a surface.
#pragma once

#include "sim/chip/chip.h"
#include "sim/chip/packet_decoder.h"

namespace sim {

// Both fault on a write outside the allocation that the destination lies in.
void TransferImage(ChipBus& bus, const ImagePacket& packet);
void FillRectangle(ChipBus& bus, const RectFillPacket& packet, uint32_t writeMask);

}  // namespace sim
