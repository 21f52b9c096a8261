// Makes triangles of the vertices of draw packets, across the packets of one primitive.
#pragma once

#include <array>
#include <optional>

#include "sim/chip/packet_decoder.h"

namespace sim {

// Wound as the primitive's first triangle, and with the newest vertex last.
using ChipTriangle = std::array<ChipVertex, 3>;

class PrimitiveAssembler {
 public:
  // Reads the continuation bit, and forgets the kept vertices unless the packet goes on with them.
  void StartPacket(const DrawPacket& packet);

  // Any other packet came.
  void Interrupt() { link_ = Link::kNone; }

  std::optional<ChipTriangle> Add(const ChipVertex& vertex);

 private:
  // What the previous packet means for the next one.
  enum class Link { kNone, kMayContinue, kMustContinue };

  Link link_ = Link::kNone;
  qm::Primitive primitive_ = qm::Primitive::kTriangles;
  std::array<ChipVertex, 2> kept_;
  unsigned keptCount_ = 0;
  bool odd_ = false;
};

}  // namespace sim
