// The way from the kernel display driver to the chip. Submissions wait here for as long as they may, so that a driver
// that forgets to wait for the chip is found out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sim/chip/chip.h"
#include "sim/kernel/video_memory.h"

namespace sim {

class CommandQueue : private ChipBus {
 public:
  explicit CommandQueue(VideoMemory& memory) : memory_(memory), chip_(*this) {}

  // The chip's complaints are ignored for words that may have been written before its state was lost.
  void Submit(std::span<const uint32_t> words, bool mayBeStale);
  void Drain();

  // The rest drain first.
  void ResetChip();
  uint32_t ChipRegister(uint8_t reg);
  void SetExecution(bool on);

  bool IsExecuting() const { return executing_; }

 private:
  struct Submission {
    size_t wordCount;
    bool mayBeStale;
  };

  std::optional<ChipSurface> FindSurface(uint32_t cardOffset) override;
  std::span<std::byte> FindBlock(ChipHeap heap, uint32_t address) override;
  void ReportMisuse(const std::string& message) override;

  VideoMemory& memory_;
  Chip chip_;
  std::vector<uint32_t> words_;
  std::vector<Submission> submissions_;
  bool executing_ = true;
  bool forgiving_ = false;
};

}  // namespace sim
