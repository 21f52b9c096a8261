// The context's records of the drawable's surfaces, as the software renderer and the pixel paths see them.
//
// Coordinates are drawable pixels in storage order: (0, 0) is the first pixel of the first row, which is the top one
// of a y-inverted drawable. Colours are in buffer units: each channel runs from 0 to its maximum, 31 for five bits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/rect.h"
#include "base/vector.h"
#include "icd/buffer_object.h"

namespace qm {

struct Float4;
struct Fragment;
struct GLContext;

// What all buffer records share: where the pixels of one surface are.
struct SwBuffer {
  BufferObject* surface = nullptr;  // null while detached
  uint8_t* base = nullptr;          // null while the processor cannot reach the surface
  uint8_t* frameBuffer = nullptr;   // the surface's address in card memory; equals `base` in system memory
  int32_t bytesPerPixel = 1;
  int32_t strideBytes = 0;
  int32_t originX = 0, originY = 0;  // where the drawable's (0, 0) lies, counted from `base`

  // The drawable pixels that have memory behind them: the whole surface, unless the software hook narrows it to the
  // part of the front buffer that is on the display. Software neither reads nor writes any other.
  Rect bounds;

  Rect Reach() const { return base ? bounds : Rect{}; }

  // The pixel must lie in Reach().
  template <class Pixel>
  Pixel* Address(int32_t x, int32_t y) const {
    return reinterpret_cast<Pixel*>(base + ptrdiff_t{originY + y} * strideBytes) + (originX + x);
  }
};

// The chip's code for a colour surface that it can draw to.
enum class RenderFormat : uint32_t { kNone = 0, kRgb565 = 5, kXrgb8888 = 10, kArgb8888 = 13 };

// One step of a span or line chain; see raster/span_state.h.
using SpanProc = bool (*)(GLContext& ctx);

struct ColorBuffer;
using FragStoreProc = void (*)(GLContext& ctx, ColorBuffer& buffer, const Fragment& fragment);

struct ColorChannel {
  uint32_t shift = 0;
  uint32_t maxInt = 0;  // 0 for a channel that the pixels lack

  uint32_t Mask() const { return maxInt << shift; }
};

struct ColorBuffer : SwBuffer {
  ColorChannel red, green, blue, alpha;
  Color maxFloat{};  // alpha is 255 in a format without alpha bits
  Color reciprocalMax{};
  uint32_t writeMask = 0;  // the bits that a store may change
  uint32_t keepMask = 0;   // the channel bits that it may not
  RenderFormat formatCode = RenderFormat::kNone;

  // Ownership test, blending, dither, logic operation and write masks, but neither the clip box nor any other test.
  FragStoreProc storePixel = nullptr;
  void (*storeRow)(const GLContext& ctx, const ColorBuffer& buffer, int32_t x, int32_t y, const Float4* colors,
                   int32_t count) = nullptr;
  SpanProc storeSpan = nullptr;
  SpanProc storeSpanMasked = nullptr;

  // Pixels out of reach read as black.
  void (*fetchSpan)(const ColorBuffer& buffer, int32_t x, int32_t y, Color* out, int32_t count) = nullptr;

  // Clears the clip box to the context's clear colour, under the colour mask.
  void (*clear)(GLContext& ctx, ColorBuffer& buffer) = nullptr;
};

// How fragment depths become stored values. Contexts that draw to the same surface share it.
struct DepthFormat {
  uint32_t fullScaleZ = 0;  // the fragment depth of 1.0; 0 in a format without a depth buffer
  int32_t depthShift = 0;   // from a fragment depth to the stored value
  uint32_t depthMask = 0;   // the bits of a word that hold the depth
};

struct DepthBuffer;

// Tests the live pixels of one mask word, which lie from (x, y) rightwards within reach, and returns the survivors.
// Pixel i has the stored value `value + i * step`, which need not be in range.
using DepthCompareProc = uint32_t (*)(const DepthBuffer& buffer, int32_t x, int32_t y, int64_t value, int64_t step,
                                      uint32_t live);

struct DepthBuffer : SwBuffer, DepthFormat {
  float offsetUnitScale = 0;  // one unit of polygon offset
  DepthCompareProc depthCompareProc = nullptr;

  bool Exists() const { return fullScaleZ != 0; }
};

// The stencil values are the top bytes of the depth buffer's 32-bit words. The reference and both masks are folded
// into these tables, which are indexed by the stored value.
struct StencilBuffer {
  using Table = std::array<uint8_t, 256>;

  const DepthBuffer* depthBuffer = nullptr;  // null in a format without a usable stencil buffer
  Table passTable{};
  Table failTable{}, zFailTable{}, zPassTable{};

  bool Exists() const { return depthBuffer != nullptr; }
};

// Blends `count` destination colours into the source colours.
using BlendProc = void (*)(const GLContext& ctx, Float4* source, const Float4* destination, int32_t count);

inline constexpr int32_t kAlphaTestTableSize = 256;

struct BufferState {
  ColorBuffer front, back;
  DepthBuffer depth;
  StencilBuffer stencil;
  SwBuffer ownership;  // one bit a pixel, set where the window is visible

  ColorBuffer* drawBufferRecord = &front;
  ColorBuffer* readBufferRecord = &front;
  bool bothBuffers = false;    // drawing goes to the front and the back buffer
  BufferMask validBufferMask;  // the surfaces that the chip can draw to

  Color colorToBufferFactors{};  // from the 0..255 of vertex colours to buffer units
  float windowDepthScale = 0;    // from window z to fragment depth
  float alphaTestScale = 0;      // from an alpha in buffer units to an index of the table
  std::array<bool, kAlphaTestTableSize> alphaTestTable{};

  BlendProc blendCoreProc = nullptr;
  bool blendReadsDestination = false;
};

}  // namespace qm
