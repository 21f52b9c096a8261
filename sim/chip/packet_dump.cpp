// The readable form of a command stream.
#include <ostream>
#include <sstream>

#include "sim/chip/fault.h"
#include "sim/chip/packet_decoder.h"

namespace sim {
namespace {

const char* RegisterName(unsigned reg) {
  // The fog table spans several registers that share one name, so the range is tested before the
  // switch.
  if (reg >= qm::RegFogTable && reg < qm::RegFogControl) return "FogTable";
  switch (reg) {
    case qm::RegPixelControl: return "PixelControl";
    case qm::RegPaletteAddress: return "PaletteAddress";
    case qm::RegTexUnit0: return "TexUnit0";
    case qm::RegTexUnit1: return "TexUnit1";
    case qm::RegTexAddress0: return "TexAddress0";
    case qm::RegTexAddress1: return "TexAddress1";
    case qm::RegCombine0: return "Combine0";
    case qm::RegCombine1: return "Combine1";
    case qm::RegTexConfig: return "TexConfig";
    case qm::RegFogControl: return "FogControl";
    case qm::RegStencil: return "Stencil";
    case qm::RegDepthStencil: return "DepthStencil";
    case qm::RegDepthBufferAddress: return "DepthBufferAddress";
    case qm::RegColorBufferAddress: return "ColorBufferAddress";
    case qm::RegScissorMin: return "ScissorMin";
    case qm::RegScissorMax: return "ScissorMax";
    case qm::RegEnvColor: return "EnvColor";
    case qm::RegFillMask: return "FillMask";
    // A register without a name still gets a line in the dump.
    default: return "-";
  }
}

const char* PrimitiveName(qm::Primitive primitive) {
  if (primitive == qm::Primitive::kTriangles) return "triangles";
  // Whatever is neither triangles nor strip reads as a fan; the decoder has already refused values
  // above kFan.
  return primitive == qm::Primitive::kStrip ? "strip" : "fan";
}

// Shared by transfers and fills, which print their own words first. It ends the line for both.
void Print(std::ostream& out, const TransferTarget& target) {
  out << target.rect.width << " x " << target.rect.height << " at (" << target.rect.x << ", " << target.rect.y
      << ") of " << HexWord(target.destination) << ", " << target.bits << " bits, pitch " << target.pitch << '\n';
}

void Print(std::ostream& out, const WaitPacket&) { out << "wait\n"; }

void Print(std::ostream& out, const RegisterPacket& packet) {
  out << "write registers\n";
  // Wider than the packet's uint8_t, which a stream would print as a character.
  unsigned reg = packet.first;
  for (uint32_t value : packet.values) {
    // The stream stays in hexadecimal until told otherwise, hence the std::dec right after the
    // number.
    out << "    " << std::hex << reg << std::dec << " = " << HexWord(value) << ' ' << RegisterName(reg) << '\n';
    ++reg;
  }
}

void Print(std::ostream& out, const DrawPacket& packet) {
  out << "draw " << PrimitiveName(packet.primitive) << ", " << packet.count << " vertices"
      << (packet.continuationBit ? ", continuation bit\n" : "\n");
  for (uint32_t index = 0; index < packet.count; ++index) {
    const ChipVertex v = packet.Vertex(index);
    // Depth and w appear even if the packet skips them, and then show the defaults 0 and 1.
    // Skipped specular and texture coordinates are left out.
    out << "    (" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ") colour " << HexWord(v.color);
    if (!(packet.skipBits & qm::kSkipSpecular)) out << " specular " << HexWord(v.specular);
    for (unsigned set = 0; set < qm::kTexStageCount; ++set) {
      if (!(packet.skipBits & qm::kSkipTexCoords[set]))
        out << " st" << set << " (" << v.s[set] << ", " << v.t[set] << ')';
    }
    out << '\n';
  }
}

// Shows only where the data goes, not the texels.
void Print(std::ostream& out, const ImagePacket& packet) {
  out << (packet.target.order == qm::TransferOrder::kRectangle ? "transfer rectangle " : "transfer bytes ");
  Print(out, packet.target);
}

void Print(std::ostream& out, const RectFillPacket& packet) {
  out << "fill with " << HexWord(packet.value) << ": ";
  Print(out, packet.target);
}

void Print(std::ostream& out, const EngineFormatPacket& packet) {
  out << "engine format " << packet.bits << " bits, pitch " << packet.pitchBytes << " bytes\n";
}

void Print(std::ostream& out, const MalformedPacket& packet) { out << "malformed: " << packet.reason << '\n'; }

}  // namespace

std::string DescribePacket(const Packet& packet) {
  std::ostringstream out;
  // Needs a packet of at least one word, which DecodeStream ensures.
  out << HexWord(packet.words[0]) << ' ';
  // The overload is chosen by the body's type, so a new packet type does not compile until it has
  // a Print of its own.
  std::visit([&out](const auto& body) { Print(out, body); }, packet.body);
  return out.str();
}

std::string DumpStream(std::span<const uint32_t> words) {
  std::string text;
  // A stream that breaks off still gives a full dump: its unreadable rest is the last packet,
  // printed with the reason.
  for (const Packet& packet : DecodeStream(words)) text += DescribePacket(packet);
  return text;
}

}  // namespace sim
