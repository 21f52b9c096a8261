// Device contexts, pixel formats, clip lists, bitmaps and the escape to the display driver.
#pragma once

#include "os/linux/types.h"

using HGDIOBJ = void*;
using HBITMAP = struct HBITMAP__*;

// These object kinds are the answers of GetObjectType, which gives 0 for a handle that it cannot
// place. A window's context is OBJ_DC but one from CreateCompatibleDC is OBJ_MEMDC, so code that
// accepts both has to test for both.
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_MEMDC = 10;
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;

QM_OS_CALL DWORD WINAPI GetObjectType(HGDIOBJ object);
QM_OS_CALL int WINAPI GetObjectA(HANDLE object, int size, LPVOID description);
QM_OS_CALL HGDIOBJ WINAPI GetStockObject(int which);
QM_OS_CALL BOOL WINAPI DeleteObject(HGDIOBJ object);
QM_OS_CALL HDC WINAPI CreateCompatibleDC(HDC dc);
QM_OS_CALL BOOL WINAPI DeleteDC(HDC dc);
// Hands back the object that was selected before. Select that one again before deleting the new
// one, as a bitmap cannot be deleted while a context holds it.
QM_OS_CALL HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
QM_OS_CALL HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);
QM_OS_CALL BOOL WINAPI GdiFlush();
QM_OS_CALL int WINAPI ExtEscape(HDC dc, int escape, int inputSize, LPCSTR input, int outputSize, LPSTR output);

inline constexpr DWORD PFD_DOUBLEBUFFER = 0x1;
inline constexpr DWORD PFD_STEREO = 0x2;
inline constexpr DWORD PFD_DRAW_TO_WINDOW = 0x4;
inline constexpr DWORD PFD_DRAW_TO_BITMAP = 0x8;
inline constexpr DWORD PFD_SUPPORT_GDI = 0x10;
inline constexpr DWORD PFD_SUPPORT_OPENGL = 0x20;
inline constexpr DWORD PFD_NEED_PALETTE = 0x80;
inline constexpr DWORD PFD_NEED_SYSTEM_PALETTE = 0x100;
inline constexpr BYTE PFD_TYPE_RGBA = 0;
inline constexpr BYTE PFD_MAIN_PLANE = 0;

// The fields take 40 bytes without padding: 8 up to the end of `dwFlags`, 20 single bytes, and
// three masks from offset 28. A change of width or order would move everything behind it.
struct PIXELFORMATDESCRIPTOR {
  WORD nSize, nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits, cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift, cAlphaBits, cAlphaShift;
  BYTE cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
  BYTE cDepthBits, cStencilBits, cAuxBuffers;
  BYTE iLayerType, bReserved;
  DWORD dwLayerMask, dwVisibleMask, dwDamageMask;
};

struct LAYERPLANEDESCRIPTOR;

QM_OS_CALL int WINAPI GetPixelFormat(HDC dc);
QM_OS_CALL int WINAPI DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* descriptor);

inline constexpr DWORD RDH_RECTANGLES = 1;

struct RGNDATAHEADER {
  DWORD dwSize, iType, nCount, nRgnSize;
  RECT rcBound;
};

// The header is followed by nCount rectangles.
struct RGNDATA {
  RGNDATAHEADER rdh;
  // Stands for the first byte of the rectangles, so the size of a block follows from the header:
  // 32 + 16 * nCount bytes, which makes 80 for three rectangles.
  char Buffer[1];
};

inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_BITFIELDS = 3;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth, biHeight;
  WORD biPlanes, biBitCount;
  DWORD biCompression, biSizeImage;
  LONG biXPelsPerMeter, biYPelsPerMeter;
  DWORD biClrUsed, biClrImportant;
};

struct RGBQUAD {
  BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // With BI_BITFIELDS, three 32-bit channel masks stand here instead of colours, so such a record
  // needs room for three entries.
  RGBQUAD bmiColors[1];
};

struct BITMAP {
  LONG bmType, bmWidth, bmHeight, bmWidthBytes;
  WORD bmPlanes, bmBitsPixel;
  LPVOID bmBits;
};

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

// With a null `section` the system allocates the pixels itself, and they go when the bitmap is
// deleted.
QM_OS_CALL HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                           DWORD offset);
