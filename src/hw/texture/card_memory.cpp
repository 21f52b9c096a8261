/*
 * Puts texture levels and palettes into blocks of video memory and takes them away again when room
 * is needed. A new block is filled first and only then entered in the texture, under the table
 * lock. A reservation that finds no room walks the shared list of resident textures from its head
 * and frees them one at a time. FreeBlock asks for a BlocksAtRest as proof that the chip is idle
 * and the table locked.
 */
#include "hw/texture/card_memory.h"

#include <cstring>
#include <optional>

#include "core/texture/tex_obj.h"
#include "hw/texture/card_block.h"
#include "hw/texture/texel_format.h"
#include "hw/texture/texture_table.h"
#include "icd/access.h"
#include "icd/command_buffer.h"
#include "icd/escape.h"

namespace qm {
namespace {

// While it lasts, the chip reads no block and no other thread touches one.
struct BlocksAtRest {
  // The exclusion is taken before the table lock, and both are held before the wait begins, so
  // nothing can slip in between.
  explicit BlocksAtRest(GLContext& context) : ctx(context), exclusion(context) { HwFlushAndWait(ctx); }

  GLContext& ctx;
  const ChipExclusion exclusion;
  const TexTableLock lock;
};

// The answer may be out of date once the lock is gone, so callers look again under BlocksAtRest
// before they act on a block.
bool HasBlock(const CardBlock& block) {
  const TexTableLock lock;
  return block.memory != nullptr;
}

bool FreeBlock(const BlocksAtRest& rest, CardBlock& block) {
  if (!block.memory) return false;
  EscFreeVideoMemory(rest.ctx, block.heap, block.handle);
  block = {};
  ++texSharedTable.blocksFreed;
  return true;
}

void FreeLevelBlock(const BlocksAtRest& rest, TexObj& texture) {
  CardTexture& card = texture.card;
  if (!FreeBlock(rest, card.levels)) return;
  card.residency = Residency::kStale;
  card.cardAddress = 0;
  // A palette block keeps the texture listed, since eviction finds textures only through the list.
  if (!card.palette.memory) TexListRemove(rest.lock, texture);
}

void FreeBlocks(const BlocksAtRest& rest, TexObj& texture) {
  FreeLevelBlock(rest, texture);
  if (FreeBlock(rest, texture.card.palette)) {
    texture.card.paletteResidency = Residency::kStale;
    texture.card.paletteOffset = 0;
  }
  // FreeLevelBlock may have taken the texture off already, so TexListRemove has to accept one that
  // is no longer listed.
  TexListRemove(rest.lock, texture);
}

template <class Predicate>
void FreeResidentTextures(GLContext& ctx, Predicate shouldFree) {
  // An empty list is the cheap way out, without stopping the chip. This lock ends with the
  // statement, before BlocksAtRest takes its own.
  if (const TexTableLock lock; !texSharedTable.residentHead) return;
  const BlocksAtRest rest(ctx);
  for (TexObj *texture = texSharedTable.residentHead, *next; texture; texture = next) {
    next = texture->card.residentNext;
    if (shouldFree(texture->card)) FreeBlocks(rest, *texture);
  }
}

struct Reservation {
  CardBlock block;
  uint32_t chipAddress;  // without the heap's tag
};

std::optional<Reservation> Reserve(GLContext& ctx, VideoHeap heap, uint32_t size) {
  CardBlock block{.heap = heap};
  uint32_t count = 1;
  block.memory = EscAllocVideoMemory(ctx, heap, size, count, block.handle);
  if (!block.memory) return std::nullopt;
  if (heap == VideoHeap::kFirst) return Reservation{block, static_cast<uint32_t>(block.memory - ctx.device.heapBase)};
  if (const uint32_t address = EscQueryVideoMemory(ctx, block.handle)) return Reservation{block, address};
  EscFreeVideoMemory(ctx, heap, block.handle);
  return std::nullopt;
}

bool IsInEffect(const GLContext& ctx, const TexObj* texture) {
  for (const TexBindingSlots& slots : ctx.texture.slots) {
    if (texture == slots.inEffect.object || texture == slots.inEffect.paletteObject) return true;
  }
  return false;
}

// Frees other textures, the oldest first, until there is room. `heapToTry` is given the heap of a texture and names the
// heap to try once that texture is gone, or none to spare it.
template <class HeapToTry>
std::optional<Reservation> ReserveByEviction(GLContext& ctx, uint32_t size, HeapToTry heapToTry) {
  const BlocksAtRest rest(ctx);
  for (TexObj *texture = texSharedTable.residentHead, *next; texture; texture = next) {
    next = texture->card.residentNext;
    const std::optional<VideoHeap> heap = heapToTry(texture->card.levels.heap);
    // A texture with only a palette block is passed over, which also spares the palette of a
    // texture whose levels are being replaced.
    if (!heap || !texture->card.levels.memory || IsInEffect(ctx, texture)) continue;
    FreeBlocks(rest, *texture);
    // Tried after each texture, so the walk stops as soon as the size fits. If it never does, the
    // textures already freed stay freed.
    if (const auto reservation = Reserve(ctx, *heap, size)) return reservation;
  }
  return std::nullopt;
}

std::optional<Reservation> ReserveForLevels(GLContext& ctx, const TexObj& texture, Residency kind) {
  const uint32_t size = texture.card.cardSize;
  const bool firstHeapOnly = kind == Residency::kHeap1;
  const bool secondHeapFirst = ctx.device.osGeneration == OsGeneration::kWindows2000 &&
                               (kind == Residency::kHeap2 || texture.levels[0].format->texelBits == 4);
  std::optional<Reservation> reservation;
  if (secondHeapFirst) reservation = Reserve(ctx, VideoHeap::kSecond, size);
  if (!reservation) reservation = Reserve(ctx, VideoHeap::kFirst, size);
  if (!reservation && !firstHeapOnly) reservation = Reserve(ctx, VideoHeap::kSecond, size);
  if (reservation) return reservation;
  return ReserveByEviction(ctx, size, [firstHeapOnly](VideoHeap heap) {
    // The retry goes to the heap that has just gained room. With firstHeapOnly, textures in the
    // second heap are spared.
    return firstHeapOnly && heap != VideoHeap::kFirst ? std::nullopt : std::optional(heap);
  });
}

// Palettes lie only in the first heap, also those of textures in the second, so any texture may be in the way.
std::optional<Reservation> ReserveForPalette(GLContext& ctx, uint32_t size) {
  if (const auto reservation = Reserve(ctx, VideoHeap::kFirst, size)) return reservation;
  return ReserveByEviction(ctx, size, [](VideoHeap) { return VideoHeap::kFirst; });
}

}  // namespace

Residency TexDlUploadLevels(GLContext& ctx, TexObj& texture, Residency kind) {
  CardTexture& card = texture.card;
  // Set first, so that each early return leaves the levels marked for download.
  card.residency = Residency::kStale;
  if (!HardwareBoundFlag() || card.chainLevels == 0) return Residency::kStale;
  if (HasBlock(card.levels)) FreeLevelBlock(BlocksAtRest(ctx), texture);

  const auto reservation = ReserveForLevels(ctx, texture, kind);
  if (!reservation) return Residency::kStale;

  // No other thread knows the block yet.
  for (uint32_t n = 0; n < card.chainLevels; ++n) {
    TexCopyLevelToBlock(texture, texture.levels[n], reservation->block.memory);
  }
  const bool firstHeap = reservation->block.heap == VideoHeap::kFirst;
  const TexTableLock lock;
  card.levels = reservation->block;
  card.cardAddress = reservation->chipAddress | (firstHeap ? kTexAddressTagHeap1 : kTexAddressTagHeap2);
  TexListAppend(lock, texture);
  // Written last, so that validation without the lock does not see the texture as resident before
  // its address is stored.
  return card.residency = firstHeap ? Residency::kHeap1 : Residency::kHeap2;
}

bool TexDlUploadLevelsSmall(GLContext& ctx, TexObj& texture, const TexLevel& level) {
  const BlocksAtRest rest(ctx);
  // Tested only now, because another thread may have evicted the texture before the lock was held.
  // The level needs a place in the plan, since its cardOffset is added to the block's address.
  if (!IsResident(texture.card.residency)) return false;
  TexCopyLevelToBlock(texture, level, texture.card.levels.memory);
  return true;
}

Residency TexDlUploadPalette(GLContext& ctx, TexObj& texture) {
  CardTexture& card = texture.card;
  const auto& entries = texture.colorTable.cardEntries;
  if (!HardwareBoundFlag()) return Residency::kStale;
  if (HasBlock(card.palette)) {
    // The palette's size is fixed, so its block is overwritten in place. If it was evicted
    // meanwhile, the lock and the exclusion end with this statement and a new block is reserved
    // below.
    if (const BlocksAtRest rest(ctx); card.palette.memory) {
      std::memcpy(card.palette.memory, entries.data(), sizeof entries);
      return card.paletteResidency = Residency::kHeap1;
    }
  }

  const auto reservation = ReserveForPalette(ctx, sizeof entries);
  if (!reservation) return Residency::kStale;
  std::memcpy(reservation->block.memory, entries.data(), sizeof entries);
  const TexTableLock lock;
  card.palette = reservation->block;
  card.paletteOffset = reservation->chipAddress;
  TexListAppend(lock, texture);
  return card.paletteResidency = Residency::kHeap1;
}

void TexHwFreeVideoMemory(GLContext& ctx, TexObj& texture) {
  if (const TexTableLock lock; !texture.card.listed) return;
  FreeBlocks(BlocksAtRest(ctx), texture);
}

void TexDlReleaseAll(GLContext& ctx) {
  // A texture with only a palette passes too, because an empty levels block names the first heap.
  FreeResidentTextures(ctx, [](const CardTexture& card) { return card.levels.heap == VideoHeap::kFirst; });
}

void TexDlEvictAll(GLContext& ctx) {
  FreeResidentTextures(ctx, [](const CardTexture&) { return true; });
}

void TexDlSaveLevels(GLContext& ctx) { HwFlushAndWait(ctx); }

}  // namespace qm
