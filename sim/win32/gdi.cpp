/*
 * Keeps the simulated GDI objects in one map from handle to entry, where an entry pairs an owner
 * with a device context, a bitmap or a brush. The constructor puts the screen's context and the
 * stock objects there as belonging to others, which is what makes Delete refuse them. Fill paints
 * straight into a bitmap's bits, and Count sums up what the driver still has.
 */
#include "sim/win32/gdi.h"

#include <cstring>

#include "sim/machine.h"
#include "sim/misuse.h"

namespace sim {

// The size of bits is computed from header, so header must stay declared before bits. Rows are
// padded to four bytes: 33 pixels of 1 bit take (33 + 31) / 32 * 4 = 8 bytes.
Bitmap::Bitmap(const BITMAPINFOHEADER& info) : header(info), bits(RowBytes() * Height()) {}

void Bitmap::Fill(const RECT& rect, bool white) {
  const RECT area = Overlap(rect, {0, 0, header.biWidth, Height()});
  if (IsEmpty(area)) return;
  for (int y = area.top; y < area.bottom; ++y) {
    // A positive biHeight means that the bottom row is stored first, so y = 0 is then the last row
    // in memory.
    uint8_t* const row = &bits[RowBytes() * (header.biHeight < 0 ? y : Height() - 1 - y)];
    const auto paint = [&](int bit) {
      const int mask = 0x80 >> bit % 8;
      row[bit / 8] = static_cast<uint8_t>(white ? row[bit / 8] | mask : row[bit / 8] & ~mask);
    };
    // These count bits, not pixels. Single bits are painted up to byte boundaries and whole bytes
    // are set between them: for bits 3 to 21, the loops paint 3 to 7 and 20 down to 16, and memset
    // fills byte 1.
    int first = area.left * header.biBitCount, end = area.right * header.biBitCount;
    while (first < end && first % 8 != 0) paint(first++);
    while (first < end && end % 8 != 0) paint(--end);
    std::memset(row + first / 8, white ? 0xFF : 0, (end - first) / 8);
  }
}

// The initializers call Add, so entries_ must stay declared before the handles.
Gdi::Gdi()
    : screenDc_(Add<HDC>(Owner::kOthers, DeviceContext{})),
      stockBitmap_(Add<HGDIOBJ>(Owner::kOthers, Bitmap({.biWidth = 1, .biHeight = 1, .biPlanes = 1, .biBitCount = 1}))),
      whiteBrush_(Add<HGDIOBJ>(Owner::kOthers, Brush{true})),
      blackBrush_(Add<HGDIOBJ>(Owner::kOthers, Brush{false})) {}

bool Gdi::Delete(const void* handle) {
  if (!handle) return false;
  const auto found = entries_.find(handle);
  if (found == entries_.end() || found->second.owner != Owner::kDriver) {
    ReportMisuse("the driver deletes GDI handle %p, which is not a live object of its own", handle);
    return false;
  }
  // The table has no back links from a bitmap to its context, so each context is searched.
  for (const auto& [other, entry] : entries_) {
    const auto* context = std::get_if<DeviceContext>(&entry.object);
    if (!context || context->bitmap != handle) continue;
    ReportMisuse("the driver deletes a bitmap that is still selected into a device context");
    return false;
  }
  entries_.erase(found);
  return true;
}

void Gdi::Count(Census& census) const {
  for (const auto& [handle, entry] : entries_) {
    const auto* context = std::get_if<DeviceContext>(&entry.object);
    // A context that belongs to others counts only while on loan; one that the driver made counts
    // once more for itself.
    if (context) census.deviceContexts += context->loans;
    if (entry.owner == Owner::kDriver) ++(context ? census.deviceContexts : census.gdiObjects);
  }
}

}  // namespace sim
