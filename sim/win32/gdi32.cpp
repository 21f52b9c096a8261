// The calls on device contexts, bitmaps and brushes.
#include <utility>

#include "os/win32.h"
#include "sim/misuse.h"
#include "sim/system.h"

using namespace sim;

namespace {

// The lock taken here is released on return, so callers hold a LockedSystem of their own while
// they use the pointer. It stays valid until the entry is erased, since a map does not move its
// elements.
template <class Object>
Object* Expect(const void* handle, const char* call) {
  Object* object = LockedSystem()->gdi.Find<Object>(handle);
  if (!object) ReportMisuse("%s: %p is not a live object of the right kind", call, handle);
  return object;
}

// The object is already built when the simulated failure is decided; on failure it is dropped and
// nothing enters the table.
template <class Handle, class Object>
Handle Create(const char* call, Object object) {
  return SystemCallFails(call) ? nullptr : LockedSystem()->gdi.Add<Handle>(Owner::kDriver, std::move(object));
}

}  // namespace

DWORD WINAPI GetObjectType(HGDIOBJ handle) {
  LockedSystem system;
  // A selected bitmap is what tells a memory context from a window's or the screen's.
  if (const auto* context = system->gdi.Find<DeviceContext>(handle)) return context->bitmap ? OBJ_MEMDC : OBJ_DC;
  if (system->gdi.Find<Bitmap>(handle)) return OBJ_BITMAP;
  return system->gdi.Find<Brush>(handle) ? OBJ_BRUSH : 0;
}

int WINAPI GetObjectA(HANDLE handle, int size, LPVOID description) {
  LockedSystem system;
  Bitmap* bitmap = system->gdi.Find<Bitmap>(handle);
  // Only the DIBSECTION form of the query is answered; a plain BITMAP size gets 0, as does a
  // handle that is no bitmap.
  if (!bitmap || size != sizeof(DIBSECTION)) return 0;
  const BITMAPINFOHEADER& header = bitmap->header;
  *static_cast<DIBSECTION*>(description) = {
      {0, header.biWidth, bitmap->Height(), bitmap->RowBytes(), 1, header.biBitCount, bitmap->bits.data()}, header};
  return size;
}

HGDIOBJ WINAPI GetStockObject(int which) {
  if (which != WHITE_BRUSH && which != BLACK_BRUSH) ReportMisuse("stock object %d is not modelled", which);
  return LockedSystem()->gdi.StockBrush(which == WHITE_BRUSH);
}

// Shares Gdi::Delete with DeleteDC, so the kind of the object is not compared with the call.
BOOL WINAPI DeleteObject(HGDIOBJ handle) { return LockedSystem()->gdi.Delete(handle); }

HDC WINAPI CreateCompatibleDC(HDC) {
  // Starting with the stock bitmap keeps the field non-null, which marks this as a memory context
  // and gives the first SelectObject something to return.
  return Create<HDC>("CreateCompatibleDC", DeviceContext{.bitmap = LockedSystem()->gdi.StockBitmap()});
}

BOOL WINAPI DeleteDC(HDC dc) { return LockedSystem()->gdi.Delete(dc); }

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ bitmap) {
  LockedSystem system;
  auto* context = Expect<DeviceContext>(dc, "SelectObject");
  // A context without a bitmap is not a memory context, and nothing can be selected into it.
  if (!context || !context->bitmap || !Expect<Bitmap>(bitmap, "SelectObject")) return nullptr;
  // The caller needs the former bitmap to put it back, because Gdi::Delete refuses one that is
  // still selected.
  return std::exchange(context->bitmap, bitmap);
}

HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type) {
  LockedSystem system;
  const auto* context = system->gdi.Find<DeviceContext>(dc);
  return context && type == OBJ_BITMAP ? context->bitmap : nullptr;
}

BOOL WINAPI GdiFlush() { return TRUE; }

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD) {
  LockedSystem system;
  *bits = nullptr;
  // A negative height is valid and means that the top row comes first; only zero is refused.
  if (info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0) return nullptr;
  const auto handle = Create<HBITMAP>("CreateDIBSection", Bitmap(info->bmiHeader));
  // The address is taken from the object in the table, after all moves, so it holds until the
  // bitmap is deleted.
  if (handle) *bits = system->gdi.Find<Bitmap>(handle)->bits.data();
  return handle;
}

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brushHandle) {
  LockedSystem system;
  const auto* context = Expect<DeviceContext>(dc, "FillRect");
  const auto* brush = Expect<Brush>(brushHandle, "FillRect");
  // Only memory contexts can be painted: a window's or the screen's has a null bitmap, which
  // Expect reports.
  auto* bitmap = context ? Expect<Bitmap>(context->bitmap, "FillRect") : nullptr;
  if (!brush || !bitmap) return 0;
  bitmap->Fill(*rect, brush->white);
  return 1;
}
