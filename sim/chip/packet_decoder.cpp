/*
 * Cuts a stream of words into packets by the header word at its front. DecodeStream calls
 * DecodePacket on what is left, which picks a decoder by the header; the decoder checks the
 * fields, works out the length and returns spans into the stream, not copies. The words must
 * therefore outlive the packets. A fault leaves the length unknown, so the whole remainder becomes
 * one malformed packet.
 */
#include "sim/chip/packet_decoder.h"

#include <algorithm>
#include <bit>

#include "sim/chip/fault.h"

namespace sim {
namespace {

using Words = std::span<const uint32_t>;

// The guard against reading past the end: the decoders look beyond the header word only through
// spans that have passed this check.
Words Take(Words stream, size_t count) {
  if (count > stream.size()) {
    throw ChipFault("the packet needs " + std::to_string(count) + " words, but only " + std::to_string(stream.size()) +
                    " are left");
  }
  return stream.first(count);
}

Packet DecodeRegisterWrite(Words stream) {
  const uint32_t first = qm::kRegisterWriteFirst.Get(stream[0]);
  const uint32_t count = qm::kRegisterWriteCount.Get(stream[0]);
  // A write from register 250 may hold 6 values, which ends at 255, but not 7. The limit also
  // makes the cast to uint8_t below lossless.
  if (count == 0 || first + count > 256) throw ChipFault("a register write of no or impossible registers");
  const Words words = Take(stream, 1 + count);
  return {words, RegisterPacket{static_cast<uint8_t>(first), words.subspan(1)}};
}

// Clears each group whose bits are all set. A bit that is left belongs to an incomplete group or
// to none.
bool AreSkipBits(uint32_t bits) {
  for (uint32_t group : {qm::kSkipDepth, qm::kSkipSpecular, qm::kSkipTexCoords[0], qm::kSkipTexCoords[1]}) {
    if ((bits & group) == group) bits &= ~group;
  }
  return bits == 0;
}

Packet DecodeDraw(Words stream) {
  const uint32_t header = stream[0];
  // The bits are masked but not shifted down, so the enum's values are header bits in place.
  const auto primitive = static_cast<qm::Primitive>(header & qm::kDrawPrimitive.Mask());
  const uint32_t count = qm::kDrawCount.Get(header);
  const uint32_t skipBits = qm::kDrawSkip.Get(header);
  if (primitive > qm::Primitive::kFan) throw ChipFault("a draw packet of an unknown primitive");
  if (count == 0 || count > qm::kMaxPacketVertices) {
    throw ChipFault("a draw packet of " + std::to_string(count) + " vertices");
  }
  if (!AreSkipBits(skipBits)) throw ChipFault("a draw packet with impossible skip bits");
  const Words words = Take(stream, 1 + count * qm::DrawVertexWords(skipBits));
  return {words, DrawPacket{primitive, qm::kDrawContinues.Get<bool>(header), count, skipBits, words.subspan(1)}};
}

TransferTarget DecodeTarget(uint32_t destination, uint32_t format, uint32_t position, uint32_t size) {
  const TransferTarget target{
      destination,
      qm::kTransferOrder.Get<qm::TransferOrder>(format),
      qm::kTransferBits.Get(format),
      qm::kTransferPitch.Get(format),
      {qm::kPairX.Get(position), qm::kPairY.Get(position), qm::kPairX.Get(size), qm::kPairY.Get(size)}};
  const bool isRectangle = target.order == qm::TransferOrder::kRectangle;
  if (!isRectangle && target.order != qm::TransferOrder::kCardLayout) throw ChipFault("a transfer of an unknown order");
  // Allows 16 or 32 bits for a rectangle, and 4, 8, 16 or 32 in card layout. The single-bit test
  // also turns away 0.
  if (!std::has_single_bit(target.bits) || target.bits > 32 || target.bits < (isRectangle ? 16 : 4)) {
    throw ChipFault("a transfer of " + std::to_string(target.bits) + "-bit texels");
  }
  return target;
}

Packet DecodeImageTransfer(Words stream) {
  const Words header = Take(stream, qm::kImageTransferHeaderWords);
  const TransferTarget target = DecodeTarget(header[1], header[2], header[3], header[4]);
  // The data's length follows from the target, so the target has to be decoded and checked first.
  const Words data = Take(stream.subspan(header.size()),
                          qm::ImageTransferDataWords(target.order, target.bits, target.rect.width, target.rect.height));
  return {stream.first(header.size() + data.size()), ImagePacket{target, data}};
}

Packet DecodeFill(Words stream) {
  // A packet built from zeros serves only to give the length.
  const Words words = Take(stream, qm::FillPacket(0, 0, 0, 0, {}).size());
  // Word 3 is the fill value, so position and size come one word later than in an image transfer.
  const TransferTarget target = DecodeTarget(words[1], words[2], words[4], words[5]);
  if (target.order != qm::TransferOrder::kRectangle) throw ChipFault("a fill that is not a rectangle");
  return {words, RectFillPacket{target, words[3]}};
}

Packet DecodeFormat(Words stream) {
  const Words words = Take(stream, qm::FormatPacket(0, 0).size());
  const EngineFormatPacket format{qm::kTransferBits.Get(words[2]), qm::kTransferPitch.Get(words[2])};
  // Builds the packet again from the two decoded values and compares every word, so a stray bit
  // anywhere is a fault.
  if (!std::ranges::equal(words, qm::FormatPacket(format.pitchBytes, format.bits))) {
    throw ChipFault("a format packet with wrong fixed words");
  }
  return {words, format};
}

Packet DecodePacket(Words stream) {
  const uint32_t header = stream[0];
  if (header == qm::kSyncWord || std::ranges::count(qm::kIdleWaitWords, header)) return {stream.first(1), WaitPacket{}};
  // Register writes and draws are known by an opcode field, because their headers also carry
  // counts; the other headers must match as whole words.
  if (qm::kPacketOpcode.Get(header) == qm::kRegisterWriteOpcode) return DecodeRegisterWrite(stream);
  if (qm::kDrawOpcode.Get(header) == qm::kDrawOpcodeValue) return DecodeDraw(stream);
  if (header == qm::kImageTransferOpcode) return DecodeImageTransfer(stream);
  if (header == qm::kFillOpcode) return DecodeFill(stream);
  if (header == qm::kFormatOpcode) return DecodeFormat(stream);
  throw ChipFault("no packet starts with this word");
}

}  // namespace

ChipVertex DrawPacket::Vertex(uint32_t index) const {
  // A skipped field takes up no words, so later ones move forward: without depth and w, the colour
  // is the third word instead of the fifth. The index is not checked and must be below count.
  const uint32_t* word = &data[index * qm::DrawVertexWords(skipBits)];
  const auto nextFloat = [&word] { return std::bit_cast<float>(*word++); };
  ChipVertex vertex;
  vertex.x = nextFloat();
  vertex.y = nextFloat();
  if (!(skipBits & qm::kSkipDepth)) {
    vertex.z = nextFloat();
    vertex.w = nextFloat();
  }
  vertex.color = *word++;
  if (!(skipBits & qm::kSkipSpecular)) vertex.specular = *word++;
  for (unsigned set = 0; set < qm::kTexStageCount; ++set) {
    if (skipBits & qm::kSkipTexCoords[set]) continue;
    vertex.s[set] = nextFloat();
    vertex.t[set] = nextFloat();
  }
  return vertex;
}

std::vector<Packet> DecodeStream(Words words) {
  std::vector<Packet> packets;
  while (!words.empty()) {
    try {
      packets.push_back(DecodePacket(words));
    } catch (const ChipFault& fault) {
      packets.emplace_back().words = words;
      packets.back().body.emplace<MalformedPacket>().reason = fault.what();
    }
    // Each packet has at least one word, and a malformed one has all that are left, so the loop
    // ends.
    words = words.subspan(packets.back().words.size());
  }
  return packets;
}

}  // namespace sim
