// What a texture object holds for the chip: its levels in the card's layout, and its blocks of video memory.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/owned.h"
#include "icd/escape.h"

namespace qm {

struct TexObj;

inline constexpr uint32_t kNotOnCard = UINT32_MAX;

// A level's texels in host memory, byte for byte as the chip reads them. Texel (x, y) lies at bytes + columnOffsets[x]
// + rowOffsets[y]. In a compressed level, x and y count blocks of 4 x 4.
struct PackedCopy {
  uint8_t* At(uint32_t x, uint32_t y) const { return bytes + columnOffsets[x] + rowOffsets[y]; }

  uint8_t* bytes = nullptr;
  uint32_t size = 0;
  const uint32_t* columnOffsets = nullptr;
  const uint32_t* rowOffsets = nullptr;
  uint32_t columns = 0, rows = 0;
  uint32_t placedColumns = 0, placedRows = 0;  // a level that is smaller than the chip allows is repeated to this size
  OwnedArray<uint32_t> storage;                // holds all of the above
};

enum class Residency : uint8_t {
  kNever = 0,  // nothing was loaded yet
  kStale = 1,  // has to be downloaded before the chip can use it
  kHeap1 = 2,
  kHeap2 = 4,
};

constexpr bool IsResident(Residency residency) {
  return residency == Residency::kHeap1 || residency == Residency::kHeap2;
}

struct CardBlock {
  uint8_t* memory = nullptr;  // mapped into the process; null without a block
  uint32_t handle = 0;
  VideoHeap heap = VideoHeap::kFirst;
};

// Any thread may evict any texture. So the blocks and the links belong to whoever holds the texture table's lock, and
// the words that validation reads without the lock are atomic.
struct CardTexture {
  std::atomic<Residency> residency{Residency::kNever};
  std::atomic<Residency> paletteResidency{Residency::kNever};
  std::atomic<uint32_t> cardAddress{0};    // for RegTexAddress0 or RegTexAddress1, with the heap's tag
  std::atomic<uint32_t> paletteOffset{0};  // for RegPaletteAddress

  CardBlock levels;
  CardBlock palette;
  TexObj* residentPrevious = nullptr;
  TexObj* residentNext = nullptr;
  bool listed = false;

  // What TexPlanCardBlock found.
  uint32_t chainLevels = 0;  // how many levels, from level 0 on, go into the block
  uint32_t cardSize = 0;
  bool singleTinyLevel = false;  // the block holds one level of 4- or 8-bit texels three times

  bool uploadFailed = false;  // an upload found no memory; later changes copy single levels
};

}  // namespace qm
