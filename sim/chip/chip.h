// The model of the Quillmarsh chip. It knows nothing but its command stream, its registers and video memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace sim {

// A colour or depth surface. To the chip it is a row-major run of 2048-byte tiles that starts at cardOffset; the
// machine keeps its pixels as plain rows wherever it likes.
struct ChipSurface {
  uint32_t cardOffset = 0;  // from the first heap's base
  uint32_t pitchBytes = 0;  // on the card, a multiple of 128
  uint32_t rows = 0;
  std::byte* pixels = nullptr;  // Each row has at least pitchBytes.
  size_t hostStride = 0;
};

enum class ChipHeap { kFirst, kSecond };

// What the chip needs of the machine that owns video memory. Answers need hold only until Execute returns.
class ChipBus {
 public:
  virtual ~ChipBus() = default;

  // The live surface whose tiles include this offset of the first heap.
  virtual std::optional<ChipSurface> FindSurface(uint32_t cardOffset) = 0;

  // The bytes from a chip address to the end of the live texture or palette block around it; empty when there is
  // none. In the first heap a chip address is the offset from the base.
  virtual std::span<std::byte> FindBlock(ChipHeap heap, uint32_t address) = 0;

  // A malformed packet, a meaningless register value or an access outside an allocation. The message says which and
  // shows the packet. The chip skips that packet, or the rest of the submission when it cannot tell where it ends.
  virtual void ReportMisuse(const std::string& message) = 0;
};

// Not thread-safe: the caller serialises everything.
class Chip {
 public:
  explicit Chip(ChipBus& bus);
  ~Chip();

  // Runs one submission, which holds whole packets. Registers and an unfinished strip or fan carry over to the next.
  void Execute(std::span<const uint32_t> words);

  // While it is off, Execute returns at once, so that a benchmark times only the driver.
  void SetExecution(bool on);

  // Forgets every register, as after a mode change or a suspend.
  void Reset();

  uint32_t Register(uint8_t reg) const;

 private:
  struct Core;
  std::unique_ptr<Core> core_;
};

}  // namespace sim
