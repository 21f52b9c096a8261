/*
 * Gathers two vertices and makes a triangle with the next. The primitive decides what is kept
 * after that, and StartPacket whether it lasts into the next packet.
 */
#include "sim/chip/primitive_assembler.h"

namespace sim {

void PrimitiveAssembler::StartPacket(const DrawPacket& packet) {
  const bool continues = link_ == Link::kMustContinue || (link_ == Link::kMayContinue && packet.continuationBit);
  if (!continues || packet.primitive != primitive_) {
    primitive_ = packet.primitive;
    keptCount_ = 0;
    odd_ = false;
  }
  // After kMayContinue, a set bit joins this packet to the last one; otherwise it ties the next
  // packet to this one.
  link_ = packet.continuationBit && link_ != Link::kMayContinue ? Link::kMustContinue : Link::kMayContinue;
}

std::optional<ChipTriangle> PrimitiveAssembler::Add(const ChipVertex& vertex) {
  if (keptCount_ < kept_.size()) {
    kept_[keptCount_++] = vertex;
    return std::nullopt;
  }
  // Swapping the kept pair on every second strip triangle keeps the winding: vertices 0 1 2 3 give
  // 0 1 2, then 2 1 3.
  const ChipTriangle triangle{kept_[odd_], kept_[!odd_], vertex};
  switch (primitive_) {
    case qm::Primitive::kTriangles: keptCount_ = 0; break;
    case qm::Primitive::kFan: kept_[1] = vertex; break;
    case qm::Primitive::kStrip:
      kept_ = {kept_[1], vertex};
      odd_ = !odd_;
      break;
  }
  return triangle;
}

}  // namespace sim
