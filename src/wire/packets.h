// The words and packets of the chip's command stream.
#pragma once

#include <array>
#include <cstdint>

#include "wire/field.h"
#include "wire/registers.h"

namespace qm {

// Waits.

inline constexpr uint32_t kSyncWord = 0xC0010000;  // Earlier drawing ends before later register writes take effect.
inline constexpr std::array<uint32_t, 2> kIdleWaitWords{0xC0000000, 0xC0030000};

// Register writes: the header, then one value for each of a row of registers.

inline constexpr BitField kPacketOpcode{24, 8};
inline constexpr uint32_t kRegisterWriteOpcode = 0x96;
inline constexpr BitField kRegisterWriteCount{16, 8};
inline constexpr BitField kRegisterWriteFirst{0, 16};

constexpr uint32_t RegisterWritePacket(Reg first, uint32_t count = 1) {
  return kPacketOpcode.Encode(kRegisterWriteOpcode) | kRegisterWriteCount.Encode(count) |
         kRegisterWriteFirst.Encode(first);
}

// Draw packets: the header, then for each vertex x, y, z, w, colour, specular, s0, t0, s1, t1 less what is skipped.

enum class Primitive : uint32_t { kTriangles = 0, kStrip = 0x2000000, kFan = 0x4000000 };

inline constexpr uint32_t kMaxPacketVertices = 252;

inline constexpr BitField kDrawOpcode{27, 5};
inline constexpr uint32_t kDrawOpcodeValue = 0x10;
inline constexpr BitField kDrawPrimitive{25, 2};
// Directly after a draw packet: this one continues it. After any other word: the next one continues this one, and so
// on up to the first packet without the bit.
inline constexpr BitField kDrawContinues{24};
inline constexpr BitField kDrawCount{16, 8};
inline constexpr BitField kDrawSkip{0, 16};

inline constexpr uint32_t kSkipDepth = 0x03;  // z and w
inline constexpr uint32_t kSkipSpecular = 0x08;
inline constexpr std::array<uint32_t, kTexStageCount> kSkipTexCoords{0x30, 0xC0};

inline constexpr uint32_t kNoSpecular = 0xFF000000;  // Black, and an alpha that means no fog.

constexpr uint32_t DrawSkipBits(bool specular, unsigned texSets) {
  return (specular ? 0 : kSkipSpecular) | (texSets > 0 ? 0 : kSkipTexCoords[0]) | (texSets > 1 ? 0 : kSkipTexCoords[1]);
}

constexpr uint32_t DrawVertexWords(uint32_t skipBits) {
  return 3 + (skipBits & kSkipDepth ? 0 : 2) + (skipBits & kSkipSpecular ? 0 : 1) +
         (skipBits & kSkipTexCoords[0] ? 0 : 2) + (skipBits & kSkipTexCoords[1] ? 0 : 2);
}

constexpr uint32_t DrawPacketHeader(Primitive primitive, uint32_t count, uint32_t skipBits, bool continues = false) {
  return kDrawOpcode.Encode(kDrawOpcodeValue) | static_cast<uint32_t>(primitive) | kDrawContinues.Encode(continues) |
         kDrawCount.Encode(count) | skipBits;
}

// Packets of the transfer engine. Destinations are byte offsets from the first heap's base.

inline constexpr uint32_t kImageTransferOpcode = 0x4BCC0C40;
inline constexpr uint32_t kFillOpcode = 0x4BCC8C00;
inline constexpr uint32_t kFormatOpcode = 0x5CCC0C00;

enum class TransferOrder : uint8_t {
  kCardLayout = 0x10,  // The bytes are copied as they are.
  kRectangle = 0x11,   // Rows of texels, each padded to a word, which the chip places in their tiles.
};

// The format word.
inline constexpr BitField kTransferOrder{24, 8};
inline constexpr BitField kTransferBits{16, 8};
inline constexpr BitField kTransferPitch{0, 16};

// Positions and sizes.
inline constexpr BitField kPairX{0, 16};
inline constexpr BitField kPairY{16, 16};

constexpr uint32_t TransferFormatWord(TransferOrder order, uint32_t bits, uint32_t pitch) {
  return kTransferOrder.Encode(order) | kTransferBits.Encode(bits) | kTransferPitch.Encode(pitch);
}

constexpr uint32_t PairWord(uint32_t x, uint32_t y) { return kPairX.Encode(x) | kPairY.Encode(y); }

struct TransferRect {
  uint32_t x, y, width, height;
};

inline constexpr uint32_t kImageTransferHeaderWords = 5;

// The texels follow, padded to whole words. The pitch counts texels.
constexpr std::array<uint32_t, kImageTransferHeaderWords> ImageTransferHeader(uint32_t destination, TransferOrder order,
                                                                              uint32_t bits, uint32_t pitch,
                                                                              TransferRect rect) {
  return {kImageTransferOpcode, destination, TransferFormatWord(order, bits, pitch), PairWord(rect.x, rect.y),
          PairWord(rect.width, rect.height)};
}

// The number of words that follow an image transfer's header.
constexpr uint32_t ImageTransferDataWords(TransferOrder order, uint32_t bits, uint32_t width, uint32_t height) {
  if (order == TransferOrder::kRectangle) return (width * bits + 31) / 32 * height;
  return static_cast<uint32_t>((uint64_t{width} * height * bits + 31) / 32);
}

// Fills a rectangle of a surface under RegFillMask. The pitch counts pixels.
constexpr std::array<uint32_t, 6> FillPacket(uint32_t destination, uint32_t bits, uint32_t pitch, uint32_t value,
                                             TransferRect rect) {
  return {kFillOpcode,
          destination,
          TransferFormatWord(TransferOrder::kRectangle, bits, pitch),
          value,
          PairWord(rect.x, rect.y),
          PairWord(rect.width, rect.height)};
}

// Sets the engine's pixel depth and pitch. It goes before a transfer, and after it with the display's depth.
constexpr std::array<uint32_t, 6> FormatPacket(uint32_t pitchBytes, uint32_t bits) {
  return {kFormatOpcode, 0,         TransferFormatWord(TransferOrder::kRectangle, bits, pitchBytes & ~7u), 0,
          0x000AFFE6,    0xFFF70001};
}

}  // namespace qm
