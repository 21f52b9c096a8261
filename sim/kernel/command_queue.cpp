/*
 * Copies submitted words into one vector and runs them on the chip later, when something has to
 * see their effect. Drain walks that vector by the recorded word counts, in order of arrival, and
 * the chip calls back through FindSurface, FindBlock and ReportMisuse. Resetting the chip, reading
 * a register and switching execution drain first, so they act after the words already accepted.
 */
#include "sim/kernel/command_queue.h"

#include "sim/misuse.h"

namespace sim {

void CommandQueue::Submit(std::span<const uint32_t> words, bool mayBeStale) {
  constexpr size_t kCapacity = 1u << 20;
  if (!executing_) return;
  // Tested before the append, so the store can pass 1048576 words by one submission.
  if (words_.size() > kCapacity) Drain();
  words_.insert(words_.end(), words.begin(), words.end());
  submissions_.push_back({words.size(), mayBeStale});
}

void CommandQueue::Drain() {
  std::span<const uint32_t> rest = words_;
  for (const Submission& submission : submissions_) {
    forgiving_ = submission.mayBeStale;
    chip_.Execute(rest.first(submission.wordCount));
    rest = rest.subspan(submission.wordCount);
  }
  words_.clear();
  submissions_.clear();
}

void CommandQueue::ResetChip() {
  Drain();
  chip_.Reset();
}

uint32_t CommandQueue::ChipRegister(uint8_t reg) {
  Drain();
  return chip_.Register(reg);
}

void CommandQueue::SetExecution(bool on) {
  Drain();
  executing_ = on;
}

std::optional<ChipSurface> CommandQueue::FindSurface(uint32_t cardOffset) {
  const Surface* surface = memory_.SurfaceAround(cardOffset);
  if (!surface) return std::nullopt;
  return ChipSurface{surface->offset, surface->pitch, surface->rows, surface->pixels.data,
                     static_cast<size_t>(surface->pixels.stride)};
}

std::span<std::byte> CommandQueue::FindBlock(ChipHeap heap, uint32_t address) {
  return memory_.HeapOf(heap).BytesAt(address);
}

void CommandQueue::ReportMisuse(const std::string& message) {
  if (!forgiving_) sim::ReportMisuse("chip: %s", message.c_str());
}

}  // namespace sim
