// Buffers that GDI can draw to: DIB sections of our own, such as the ownership mask, and the application's bitmap.
#include <numeric>

#include "base/multiples.h"
#include "base/nop.h"
#include "base/vector.h"
#include "icd/buffer_kinds.h"
#include "icd/drawable.h"
#include "icd/memory.h"
#include "icd/visible_rects.h"

namespace qm {
namespace {

// Owns its GDI objects. The old bitmap is selected back first, because GDI does not delete a
// bitmap that is still selected into a device context. Each step tests for null, so a record that
// CreateSection left half built can be destroyed too.
struct DibRecord {
  ~DibRecord() {
    if (previous) SelectObject(dc, previous);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
  }

  HBITMAP bitmap = nullptr;
  HDC dc = nullptr;
  HGDIOBJ previous = nullptr;  // what the device context had selected
  int32_t width = 0;
  int32_t height = 0;
};

// A BITMAPINFO with room for the largest colour table.
struct DibDescription {
  BITMAPINFOHEADER header;
  // Both tables start right behind the header, where GDI looks for them: palette indices for up to
  // 8 bits, channel masks for 16. Other depths use neither.
  union {
    WORD paletteIndices[256];
    DWORD channelMasks[3];
  };
};

// Valid just for DIB-section buffers, since `memory` holds other things for other kinds. Null when
// there is no section.
DibRecord* RecordOf(const BufferObject& buffer) { return static_cast<DibRecord*>(buffer.memory); }

DibDescription Describe(const DibRecord& record, int32_t bits, int32_t rowBytes, const VisualRecord& visual) {
  DibDescription description{};
  BITMAPINFOHEADER& header = description.header;
  header.biSize = sizeof header;
  header.biWidth = record.width;
  header.biHeight = -record.height;  // top row first
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bits);
  // Without masks GDI would read 16-bit pixels as 5-5-5, so that depth passes the visual's own
  // masks.
  header.biCompression = bits == 16 ? BI_BITFIELDS : BI_RGB;
  // With DIB_PAL_COLORS the table holds indices into the palette. The identity table, 0 to 255 for
  // 8 bits, leaves pixel values unchanged.
  if (bits <= 8) std::iota(description.paletteIndices, description.paletteIndices + (1 << bits), WORD{0});
  if (bits == 16) {
    header.biSizeImage = rowBytes * record.height;
    description.channelMasks[0] = visual.redMask;
    description.channelMasks[1] = visual.greenMask;
    description.channelMasks[2] = visual.blueMask;
  }
  return description;
}

void FreeSection(BufferObject& buffer, DrawableCore& core) {
  if (!buffer.memory) return;
  IcdDelete(RecordOf(buffer));
  BufForgetMemory(buffer, core);
}

// The record goes into the buffer before anything else can fail, so on false the caller must run
// FreeSection, as BufDibUpdate does.
bool CreateSection(BufferObject& buffer, Drawable& drawable) {
  DibRecord* record = IcdNew<DibRecord>();
  if (!record) return false;
  buffer.memory = record;

  const int32_t bits = buffer.bitsPerPixel;
  // Rows are padded to 128 bits and the record keeps the padded width. At 16 bits, a width of 100
  // takes 1600 bits, rounded up to 1664: 208 bytes, or 104 pixels. Width 0 is treated as 1.
  const int32_t rowBytes = RoundUp(bits * Max(drawable.width, 1), kRowAlignmentBits) / 8;
  record->width = rowBytes * 8 / bits;
  // The spare row keeps the section's height above zero when the drawable's is 0, and lets the
  // drawable grow by one row without a new section.
  record->height = drawable.height + 1;
  const DibDescription description = Describe(*record, bits, rowBytes, drawable.core.visual);

  // The device context that created the drawable may have been released since.
  record->dc = CreateCompatibleDC(nullptr);
  if (!record->dc) return false;
  void* pixels = nullptr;
  record->bitmap = CreateDIBSection(record->dc, reinterpret_cast<const BITMAPINFO*>(&description),
                                    bits <= 8 ? DIB_PAL_COLORS : DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (!record->bitmap) return false;
  record->previous = SelectObject(record->dc, record->bitmap);

  // GDI's section is ordinary memory, so both addresses are the same and hold until the section is
  // freed. That is why locking has nothing to do.
  buffer.address = buffer.address2 = static_cast<uint8_t*>(pixels);
  buffer.pitch = buffer.basePitch = rowBytes;
  drawable.clipBoundsChanged = true;  // a new mask has to be painted
  return true;
}

UpdateResult BufDibUpdate(BufferObject& buffer, DrawableCore& core, BufferBit) {
  Drawable& drawable = *core.self;
  const DibRecord* record = RecordOf(buffer);
  // The section grows but does not shrink: one that is 104 pixels wide serves widths up to 104,
  // and 105 replaces it. The buffer takes the drawable's size below, while its pitch remains the
  // section's.
  if (record && (drawable.width > record->width || drawable.height > record->height)) FreeSection(buffer, core);
  if (!buffer.memory && !CreateSection(buffer, drawable)) {
    // Clears away a half-built record, so that the next update starts from nothing.
    FreeSection(buffer, core);
    return UpdateResult::kFailed;
  }
  buffer.width = drawable.width;
  buffer.height = drawable.height;
  return UpdateResult::kReady;
}

// GDI cannot write a raw value: the rectangle always turns black.
void BufDibFill(BufferObject& buffer, DrawableCore&, uint32_t, int32_t x, int32_t y, int32_t width, int32_t height) {
  const RECT area = ToWindowsRect(Rect::FromSize(x, y, width, height));
  if (const HDC dc = BufDibContext(buffer)) FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void BufDibRelease(BufferObject& buffer, DrawableCore& core, uint32_t) {
  FreeSection(buffer, core);
  SurfClearVisibleRects(*core.self);
}

// Keeps no count, and so pairs with an unlock that just returns true.
LockResult AlwaysLocked(BufferObject&, DrawableCore&) { return LockResult::kLocked; }

constexpr BufferOps kDibOps{
    .update = BufDibUpdate,
    .lock = AlwaysLocked,
    .unlock = ReturnTrue,
    .fill = BufDibFill,
    .release = BufDibRelease,
};

// The bitmap belongs to the application, so there is nothing to size or free. Fill, release and
// restore stay null, and callers have to test for that.
constexpr BufferOps kBitmapOps{
    .update = [](BufferObject&, DrawableCore&, BufferBit) { return UpdateResult::kReady; },
    .lock = AlwaysLocked,
    .unlock = ReturnTrue,
};

}  // namespace

void BufInitDib(BufferObject& buffer, int32_t bits) { BufReset(buffer, BufferKind::kDib, kDibOps, bits); }

HDC BufDibContext(const BufferObject& buffer) { return buffer.memory ? RecordOf(buffer)->dc : nullptr; }

// Here the size flows from the bitmap to the drawable, the reverse of the other kinds. If the
// bitmap cannot be queried, neither buffer nor drawable has been touched.
bool BufInitBitmapColor(BufferObject& buffer, DrawableCore& core, int32_t bits) {
  Drawable& drawable = *core.self;
  DIBSECTION section{};
  if (GetObjectA(GetCurrentObject(drawable.hdc, OBJ_BITMAP), sizeof section, &section) == 0) return false;

  BufReset(buffer, BufferKind::kBitmap, kBitmapOps, bits);
  drawable.width = buffer.width = section.dsBm.bmWidth;
  drawable.height = buffer.height = section.dsBm.bmHeight;
  buffer.address = buffer.address2 = static_cast<uint8_t*>(section.dsBm.bmBits);
  // DIB rows are whole multiples of four bytes, so a width of 150 bytes gives a pitch of 152.
  buffer.pitch = buffer.basePitch = RoundUp(section.dsBm.bmWidthBytes, 4);
  // A negative height in the header means that the top row comes first in memory.
  core.yInverted = section.dsBmih.biHeight < 0;
  return true;
}

}  // namespace qm
