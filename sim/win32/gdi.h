// The table of GDI objects.
#pragma once

#include <cstdint>
#include <map>
#include <variant>
#include <vector>

#include "os/win32.h"
#include "sim/handle.h"
#include "sim/win32/region.h"

namespace sim {

struct Census;

struct DeviceContext {
  HWND window = nullptr;     // null for the screen and for a memory DC
  HGDIOBJ bitmap = nullptr;  // only a memory DC has one
  int pixelFormat = 0;
  int loans = 0;  // GetDC less ReleaseDC
};

struct Bitmap {
  explicit Bitmap(const BITMAPINFOHEADER& info);

  int Height() const { return header.biHeight < 0 ? -header.biHeight : header.biHeight; }
  int RowBytes() const { return (header.biWidth * header.biBitCount + 31) / 32 * 4; }
  // Sets or clears every bit of the pixels in the rectangle.
  void Fill(const RECT& rect, bool white);

  BITMAPINFOHEADER header;
  std::vector<uint8_t> bits;
};

struct Brush {
  bool white;  // or else black
};

enum class Owner { kDriver, kOthers };

class Gdi {
 public:
  Gdi();

  template <class Handle, class Object>
  Handle Add(Owner owner, Object object) {
    const auto handle = NewHandle<Handle>();
    entries_.emplace(handle, Entry{owner, std::move(object)});
    return handle;
  }

  // Null unless the handle names a live object of this kind.
  template <class Object>
  Object* Find(const void* handle) {
    const auto found = entries_.find(handle);
    return found == entries_.end() ? nullptr : std::get_if<Object>(&found->second.object);
  }

  // For the driver, which may delete only what it made, and no bitmap that is still selected.
  bool Delete(const void* handle);
  void Forget(const void* handle) { entries_.erase(handle); }

  HDC ScreenDc() const { return screenDc_; }
  HGDIOBJ StockBitmap() const { return stockBitmap_; }
  HGDIOBJ StockBrush(bool white) const { return white ? whiteBrush_ : blackBrush_; }

  void Count(Census& census) const;

 private:
  struct Entry {
    Owner owner;
    std::variant<DeviceContext, Bitmap, Brush> object;
  };

  std::map<const void*, Entry> entries_;
  HDC screenDc_;
  HGDIOBJ stockBitmap_, whiteBrush_, blackBrush_;
};

}  // namespace sim
