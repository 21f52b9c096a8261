/*
 * Runs a submission packet by packet. Execute has the stream decoded, then visits each packet's
 * body so that the Run overload for its type acts on it. A register write only changes stored
 * state, and a draw or fill reads that state when its turn comes, so the order in the stream
 * matters. A fault ends the packet at hand alone and turns into a report to the bus.
 */
#include "sim/chip/chip.h"

#include "sim/chip/fault.h"
#include "sim/chip/packet_decoder.h"
#include "sim/chip/primitive_assembler.h"
#include "sim/chip/register_file.h"
#include "sim/chip/transfer_engine.h"
#include "sim/chip/triangle_rasterizer.h"

namespace sim {

struct Chip::Core {
  explicit Core(ChipBus& memory) : bus(memory) {}

  void Run(const WaitPacket&) {}
  void Run(const EngineFormatPacket&) {}
  void Run(const ImagePacket& packet) { TransferImage(bus, packet); }
  void Run(const RectFillPacket& packet) { FillRectangle(bus, packet, registers.Get(qm::RegFillMask)); }
  void Run(const MalformedPacket&) { throw ChipFault("the command stream cannot be read"); }

  void Run(const RegisterPacket& packet) {
    uint8_t reg = packet.first;
    for (uint32_t value : packet.values) {
      // The check goes register by register, so values written before a bad one stay in force.
      if (!RegisterFile::Exists(reg)) throw ChipFault("there is no register " + HexWord(reg));
      registers.Set(reg++, value);
    }
  }

  void Run(const DrawPacket& packet) {
    TriangleRasterizer rasterizer(registers, bus);
    assembler.StartPacket(packet);
    for (uint32_t index = 0; index < packet.count; ++index) {
      if (const std::optional<ChipTriangle> triangle = assembler.Add(packet.Vertex(index))) rasterizer.Draw(*triangle);
    }
  }

  ChipBus& bus;
  RegisterFile registers;
  PrimitiveAssembler assembler;
  bool executes = true;
};

Chip::Chip(ChipBus& bus) : core_(std::make_unique<Core>(bus)) {}

Chip::~Chip() = default;

void Chip::Execute(std::span<const uint32_t> words) {
  if (!core_->executes) return;
  for (const Packet& packet : DecodeStream(words)) {
    // Even a wait or a malformed packet cuts the chain of draws, so the next draw starts a new
    // primitive.
    if (!std::holds_alternative<DrawPacket>(packet.body)) core_->assembler.Interrupt();
    try {
      std::visit([this](const auto& body) { core_->Run(body); }, packet.body);
    } catch (const ChipFault& fault) {
      core_->bus.ReportMisuse(std::string("chip: ") + fault.what() + ", at word " +
                              std::to_string(packet.words.data() - words.data()) + " of a submission:\n" +
                              DescribePacket(packet));
    }
  }
}

void Chip::SetExecution(bool on) { core_->executes = on; }

void Chip::Reset() {
  // This also puts the fill mask back to all ones. The execution switch stays as it was.
  core_->registers = {};
  core_->assembler = {};
}

uint32_t Chip::Register(uint8_t reg) const { return core_->registers.Get(reg); }

}  // namespace sim
