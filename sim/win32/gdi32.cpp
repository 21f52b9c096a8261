// The calls on device contexts, bitmaps, brushes and regions.
#include <cstring>
#include <utility>

#include "os/win32.h"
#include "sim/misuse.h"
#include "sim/system.h"

using namespace sim;

namespace {

template <class Object>
Object* Expect(const void* handle, const char* call) {
  Object* object = LockedSystem()->gdi.Find<Object>(handle);
  if (!object) ReportMisuse("%s: %p is not a live object of the right kind", call, handle);
  return object;
}

template <class Handle, class Object>
Handle Create(const char* call, Object object) {
  return SystemCallFails(call) ? nullptr : LockedSystem()->gdi.Add<Handle>(Owner::kDriver, std::move(object));
}

bool Paint(HDC dc, const Region& region, HBRUSH brushHandle, const char* call) {
  LockedSystem system;
  const auto* context = Expect<DeviceContext>(dc, call);
  const auto* brush = Expect<Brush>(brushHandle, call);
  auto* bitmap = context ? Expect<Bitmap>(context->bitmap, call) : nullptr;
  if (!brush || !bitmap) return false;
  for (const RECT& rect : region.rects()) bitmap->Fill(rect, brush->white);
  return true;
}

}  // namespace

DWORD WINAPI GetObjectType(HGDIOBJ handle) {
  LockedSystem system;
  if (const auto* context = system->gdi.Find<DeviceContext>(handle)) return context->bitmap ? OBJ_MEMDC : OBJ_DC;
  if (system->gdi.Find<Bitmap>(handle)) return OBJ_BITMAP;
  if (system->gdi.Find<Brush>(handle)) return OBJ_BRUSH;
  return system->gdi.Find<Region>(handle) ? OBJ_REGION : 0;
}

int WINAPI GetObjectA(HANDLE handle, int size, LPVOID description) {
  LockedSystem system;
  Bitmap* bitmap = system->gdi.Find<Bitmap>(handle);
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

HBRUSH WINAPI CreateSolidBrush(COLORREF color) { return Create<HBRUSH>("CreateSolidBrush", Brush{color != 0}); }

BOOL WINAPI DeleteObject(HGDIOBJ handle) { return LockedSystem()->gdi.Delete(handle); }

HDC WINAPI CreateCompatibleDC(HDC) {
  return Create<HDC>("CreateCompatibleDC", DeviceContext{.bitmap = LockedSystem()->gdi.StockBitmap()});
}

BOOL WINAPI DeleteDC(HDC dc) { return LockedSystem()->gdi.Delete(dc); }

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ bitmap) {
  LockedSystem system;
  auto* context = Expect<DeviceContext>(dc, "SelectObject");
  if (!context || !context->bitmap || !Expect<Bitmap>(bitmap, "SelectObject")) return nullptr;
  return std::exchange(context->bitmap, bitmap);
}

HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type) {
  LockedSystem system;
  const auto* context = system->gdi.Find<DeviceContext>(dc);
  return context && type == OBJ_BITMAP ? context->bitmap : nullptr;
}

int WINAPI GetDeviceCaps(HDC dc, int index) {
  if (index != BITSPIXEL) ReportMisuse("device capability %d is not modelled", index);
  LockedSystem system;
  return system->gdi.Find<DeviceContext>(dc) ? system->kernel.memory.Mode().bits : 0;
}

BOOL WINAPI GdiFlush() { return TRUE; }

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD) {
  LockedSystem system;
  *bits = nullptr;
  if (info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0) return nullptr;
  const auto handle = Create<HBITMAP>("CreateDIBSection", Bitmap(info->bmiHeader));
  if (handle) *bits = system->gdi.Find<Bitmap>(handle)->bits.data();
  return handle;
}

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) { return Paint(dc, Region(*rect), brush, "FillRect"); }

BOOL WINAPI FillRgn(HDC dc, HRGN handle, HBRUSH brush) {
  const auto* region = Expect<Region>(handle, "FillRgn");
  return region && Paint(dc, *region, brush, "FillRgn");
}

// Like Windows, this puts edges that are the wrong way round in order.
HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
  return Create<HRGN>("CreateRectRgn", Region({std::min(left, right), std::min(top, bottom), std::max(left, right),
                                               std::max(top, bottom)}));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* rect) {
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN WINAPI ExtCreateRegion(const void*, DWORD size, const RGNDATA* data) {
  RGNDATAHEADER header;
  const auto* const block = reinterpret_cast<const char*>(data);
  std::memcpy(&header, block, sizeof header);
  if (header.dwSize != sizeof header || size < sizeof header + header.nCount * sizeof(RECT)) {
    ReportMisuse("ExtCreateRegion: %u bytes do not hold a header and %u rectangles", size, header.nCount);
    return nullptr;
  }
  Region region;
  for (DWORD i = 0; i < header.nCount; ++i) {
    RECT rect;
    std::memcpy(&rect, block + sizeof header + i * sizeof rect, sizeof rect);
    region.Add(rect);
  }
  return Create<HRGN>("ExtCreateRegion", std::move(region));
}

int WINAPI CombineRgn(HRGN resultHandle, HRGN firstHandle, HRGN secondHandle, int mode) {
  if (mode != RGN_AND) ReportMisuse("region operation %d is not modelled", mode);
  auto* result = Expect<Region>(resultHandle, "CombineRgn");
  const auto* first = Expect<Region>(firstHandle, "CombineRgn");
  const auto* second = Expect<Region>(secondHandle, "CombineRgn");
  if (!result || !first || !second) return ERROR;
  *result = first->Intersection(*second);
  return result->rects().empty() ? NULLREGION : result->rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

DWORD WINAPI GetRegionData(HRGN handle, DWORD size, RGNDATA* data) {
  const auto* region = Expect<Region>(handle, "GetRegionData");
  if (!region || (data && size < region->DataSize())) return 0;
  if (data) region->WriteData(data);
  return region->DataSize();
}
