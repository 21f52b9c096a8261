// DirectDraw, as far as the driver uses it. A method without arguments or result only keeps the following ones in
// their slots of the interface's table.
#pragma once

#include "os/linux/gdi32.h"

inline constexpr HRESULT DD_OK = 0;
inline constexpr HRESULT DDERR_GENERIC = E_FAIL;
inline constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
// The literal does not fit a positive 32-bit HRESULT, hence the cast. The top bit makes the result
// negative, which marks a failure, and the low half is DirectDraw's own number: 0x5F is 95.
inline constexpr auto DDERR_INCOMPATIBLEPRIMARY = static_cast<HRESULT>(0x8876005F);
inline constexpr auto DDERR_INVALIDRECT = static_cast<HRESULT>(0x88760096);
inline constexpr auto DDERR_NOCLIPLIST = static_cast<HRESULT>(0x887600CD);
inline constexpr auto DDERR_NOEXCLUSIVEMODE = static_cast<HRESULT>(0x887600E1);
inline constexpr auto DDERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017C);
inline constexpr auto DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601AE);
// The surface has lost its memory, for instance after a mode change, and must be restored before
// it can be used again.
inline constexpr auto DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2);
inline constexpr auto DDERR_PRIMARYSURFACEALREADYEXISTS = static_cast<HRESULT>(0x88760234);
// What GetClipList returns when the caller's block cannot hold the whole list.
inline constexpr auto DDERR_REGIONTOOSMALL = static_cast<HRESULT>(0x88760236);
inline constexpr auto DDERR_NOTLOCKED = static_cast<HRESULT>(0x88760248);
inline constexpr auto DDERR_WRONGMODE = static_cast<HRESULT>(0x8876024B);
inline constexpr auto DDERR_UNSUPPORTEDMODE = static_cast<HRESULT>(0x8876024E);

inline constexpr DWORD DDSCL_FULLSCREEN = 0x1;
inline constexpr DWORD DDSCL_NORMAL = 0x8;
// Exclusive mode has to be asked for together with DDSCL_FULLSCREEN.
inline constexpr DWORD DDSCL_EXCLUSIVE = 0x10;

// These bits go into dwFlags of DDSURFACEDESC and say which fields hold a value. Caps, height and
// width together make 0x7.
inline constexpr DWORD DDSD_CAPS = 0x1;
inline constexpr DWORD DDSD_HEIGHT = 0x2;
inline constexpr DWORD DDSD_WIDTH = 0x4;
inline constexpr DWORD DDSD_PITCH = 0x8;
inline constexpr DWORD DDSD_PIXELFORMAT = 0x1000;

inline constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
inline constexpr DWORD DDSCAPS_OVERLAY = 0x80;
inline constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
// A surface lives either here or in video memory, so this bit and DDSCAPS_VIDEOMEMORY exclude each
// other.
inline constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;
inline constexpr DWORD DDSCAPS_3DDEVICE = 0x2000;
inline constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;
inline constexpr DWORD DDSCAPS_VISIBLE = 0x8000;

// Tells that dwFourCC describes the format; with DDPF_RGB the bit count and the masks do.
inline constexpr DWORD DDPF_FOURCC = 0x4;
inline constexpr DWORD DDPF_RGB = 0x40;
// Makes a lock wait while the surface is busy with a blit, where it would otherwise fail at once.
inline constexpr DWORD DDLOCK_WAIT = 0x1;
inline constexpr DWORD DDBLT_ASYNC = 0x200;
// Fills the target with dwFillColor from the DDBLTFX record, so no source surface is needed.
inline constexpr DWORD DDBLT_COLORFILL = 0x400;

// Eight words make the 32 bytes that os/ddraw.h asserts. As in the other records with a dwSize,
// the caller sets that field to the record's size before passing it on.
struct DDPIXELFORMAT {
  DWORD dwSize, dwFlags, dwFourCC;
  DWORD dwRGBBitCount, dwRBitMask, dwGBitMask, dwBBitMask, dwRGBAlphaBitMask;
};

struct DDSCAPS {
  DWORD dwCaps;
};

// Field order and padding must match Windows. With 4-byte pointers the sizes add up to 8 + 8 + 4 +
// 16 + 4 + 32 + 32 + 4 = 108.
struct DDSURFACEDESC {
  DWORD dwSize, dwFlags;
  DWORD dwHeight, dwWidth;
  // Bytes from one row to the next, which can be more than the width times the pixel size.
  LONG lPitch;
  DWORD unused[4];
  LPVOID lpSurface;
  DWORD unusedColorKeys[8];
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};

struct DDBLTFX {
  DWORD dwSize;
  // Keeps dwFillColor at byte 80; with the colour keys after it the record comes to 100 bytes.
  DWORD unused[19];
  DWORD dwFillColor;
  DWORD unusedColorKeys[4];
};

// Gets the name of the slot that was called, so a stray call to a method without a real signature
// can be told from the others.
QM_OS_CALL void DdUnusedMethod(const char* name);

#pragma GCC visibility push(default)

// These three take slots 0 to 2 of each interface's table. A virtual destructor would add slots
// and shift the rest, so there is none: objects are given up through Release, not deleted.
struct IUnknown {
  virtual HRESULT WINAPI QueryInterface(const GUID& id, void** object) = 0;
  virtual ULONG WINAPI AddRef() = 0;
  virtual ULONG WINAPI Release() = 0;
};

struct IDirectDrawClipper : IUnknown {
  // With a null list it only stores the needed size in `size`, as SurfSetClipList relies on.
  virtual HRESULT WINAPI GetClipList(RECT* within, RGNDATA* list, DWORD* size) = 0;
  virtual void WINAPI GetHWnd() { DdUnusedMethod("GetHWnd"); }
  virtual void WINAPI Initialize() { DdUnusedMethod("Initialize"); }
  // Has to stay in slot 6, which the two placeholders before it ensure.
  virtual HRESULT WINAPI IsClipListChanged(BOOL* changed) = 0;
  virtual void WINAPI SetClipList() { DdUnusedMethod("SetClipList"); }
  virtual HRESULT WINAPI SetHWnd(DWORD flags, HWND window) = 0;
};

struct IDirectDrawSurface : IUnknown {
  virtual void WINAPI AddAttachedSurface() { DdUnusedMethod("AddAttachedSurface"); }
  virtual void WINAPI AddOverlayDirtyRect() { DdUnusedMethod("AddOverlayDirtyRect"); }
  // A null rectangle stands for the whole surface.
  virtual HRESULT WINAPI Blt(RECT* to, IDirectDrawSurface* source, RECT* from, DWORD flags, DDBLTFX* effects) = 0;
  virtual void WINAPI BltBatch() { DdUnusedMethod("BltBatch"); }
  virtual void WINAPI BltFast() { DdUnusedMethod("BltFast"); }
  virtual void WINAPI DeleteAttachedSurface() { DdUnusedMethod("DeleteAttachedSurface"); }
  virtual void WINAPI EnumAttachedSurfaces() { DdUnusedMethod("EnumAttachedSurfaces"); }
  virtual void WINAPI EnumOverlayZOrders() { DdUnusedMethod("EnumOverlayZOrders"); }
  virtual void WINAPI Flip() { DdUnusedMethod("Flip"); }
  virtual void WINAPI GetAttachedSurface() { DdUnusedMethod("GetAttachedSurface"); }
  virtual void WINAPI GetBltStatus() { DdUnusedMethod("GetBltStatus"); }
  virtual void WINAPI GetCaps() { DdUnusedMethod("GetCaps"); }
  virtual void WINAPI GetClipper() { DdUnusedMethod("GetClipper"); }
  virtual void WINAPI GetColorKey() { DdUnusedMethod("GetColorKey"); }
  virtual void WINAPI GetDC() { DdUnusedMethod("GetDC"); }
  virtual void WINAPI GetFlipStatus() { DdUnusedMethod("GetFlipStatus"); }
  virtual void WINAPI GetOverlayPosition() { DdUnusedMethod("GetOverlayPosition"); }
  virtual void WINAPI GetPalette() { DdUnusedMethod("GetPalette"); }
  virtual void WINAPI GetPixelFormat() { DdUnusedMethod("GetPixelFormat"); }
  virtual HRESULT WINAPI GetSurfaceDesc(DDSURFACEDESC* description) = 0;
  virtual void WINAPI Initialize() { DdUnusedMethod("Initialize"); }
  virtual HRESULT WINAPI IsLost() = 0;
  // Slot 25 of the table. A successful lock must be paired with Unlock, and the description
  // returns the address and pitch to use until then.
  virtual HRESULT WINAPI Lock(RECT* rect, DDSURFACEDESC* description, DWORD flags, HANDLE event) = 0;
  virtual void WINAPI ReleaseDC() { DdUnusedMethod("ReleaseDC"); }
  // Brings back the memory of a lost surface but not its contents, which must be drawn anew.
  virtual HRESULT WINAPI Restore() = 0;
  // The surface takes its own reference to the clipper; null detaches the present one.
  virtual HRESULT WINAPI SetClipper(IDirectDrawClipper* clipper) = 0;
  virtual void WINAPI SetColorKey() { DdUnusedMethod("SetColorKey"); }
  virtual void WINAPI SetOverlayPosition() { DdUnusedMethod("SetOverlayPosition"); }
  virtual void WINAPI SetPalette() { DdUnusedMethod("SetPalette"); }
  virtual HRESULT WINAPI Unlock(LPVOID address) = 0;
};

struct IDirectDraw : IUnknown {
  virtual void WINAPI Compact() { DdUnusedMethod("Compact"); }
  virtual HRESULT WINAPI CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) = 0;
  virtual void WINAPI CreatePalette() { DdUnusedMethod("CreatePalette"); }
  // `outer` must be null here and in the other creating calls, as DirectDraw does not support
  // aggregation.
  virtual HRESULT WINAPI CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, IUnknown* outer) = 0;
  virtual void WINAPI DuplicateSurface() { DdUnusedMethod("DuplicateSurface"); }
  virtual void WINAPI EnumDisplayModes() { DdUnusedMethod("EnumDisplayModes"); }
  virtual void WINAPI EnumSurfaces() { DdUnusedMethod("EnumSurfaces"); }
  virtual void WINAPI FlipToGDISurface() { DdUnusedMethod("FlipToGDISurface"); }
  virtual void WINAPI GetCaps() { DdUnusedMethod("GetCaps"); }
  virtual HRESULT WINAPI GetDisplayMode(DDSURFACEDESC* mode) = 0;
  virtual void WINAPI GetFourCCCodes() { DdUnusedMethod("GetFourCCCodes"); }
  virtual void WINAPI GetGDISurface() { DdUnusedMethod("GetGDISurface"); }
  virtual void WINAPI GetMonitorFrequency() { DdUnusedMethod("GetMonitorFrequency"); }
  virtual void WINAPI GetScanLine() { DdUnusedMethod("GetScanLine"); }
  virtual void WINAPI GetVerticalBlankStatus() { DdUnusedMethod("GetVerticalBlankStatus"); }
  virtual void WINAPI Initialize() { DdUnusedMethod("Initialize"); }
  virtual void WINAPI RestoreDisplayMode() { DdUnusedMethod("RestoreDisplayMode"); }
  // Has to succeed before surfaces can be created.
  virtual HRESULT WINAPI SetCooperativeLevel(HWND window, DWORD flags) = 0;
};

// The driver only holds a reference to this one.
struct IDirectDraw2 : IUnknown {};

#pragma GCC visibility pop

// A null driver selects the active display driver.
QM_OS_CALL HRESULT WINAPI DirectDrawCreate(GUID* driver, IDirectDraw** object, IUnknown* outer);
