// Splits a command stream into packets, for the chip, for tests and for people.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "wire/packets.h"

namespace sim {

struct WaitPacket {};

struct RegisterPacket {
  uint8_t first;
  std::span<const uint32_t> values;
};

// A vertex with the defaults in place of the fields that its packet skips.
struct ChipVertex {
  float x = 0, y = 0, z = 0, w = 1;
  uint32_t color = 0;
  uint32_t specular = qm::kNoSpecular;
  std::array<float, qm::kTexStageCount> s{}, t{};
};

struct DrawPacket {
  qm::Primitive primitive;
  bool continuationBit;
  uint32_t count;
  uint32_t skipBits;
  std::span<const uint32_t> data;

  ChipVertex Vertex(uint32_t index) const;
};

// Where the transfer engine writes. The pitch counts texels or pixels.
struct TransferTarget {
  uint32_t destination;
  qm::TransferOrder order;
  uint32_t bits;
  uint32_t pitch;
  qm::TransferRect rect;
};

struct ImagePacket {
  TransferTarget target;
  std::span<const uint32_t> data;
};

struct RectFillPacket {
  TransferTarget target;
  uint32_t value;
};

struct EngineFormatPacket {
  uint32_t bits;
  uint32_t pitchBytes;
};

// It takes up the rest of the stream.
struct MalformedPacket {
  std::string reason;
};

struct Packet {
  std::span<const uint32_t> words;  // All spans point into the stream.
  std::variant<WaitPacket, RegisterPacket, DrawPacket, ImagePacket, RectFillPacket, EngineFormatPacket, MalformedPacket>
      body;
};

std::vector<Packet> DecodeStream(std::span<const uint32_t> words);

// One line for the packet, and one for each of its registers or vertices.
std::string DescribePacket(const Packet& packet);
std::string DumpStream(std::span<const uint32_t> words);

}  // namespace sim
