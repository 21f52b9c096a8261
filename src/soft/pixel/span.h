// PixelSpan describes one pixel transfer: its source, its destination and the chain of steps that converts each row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "api/gl_types.h"
#include "soft/pixel/zoom_axis.h"

namespace qm {

struct ByteToFloatTables;
struct GLContext;
struct PixelSpan;

// Types and a format that only the driver's own images have.
inline constexpr GLenum kTypeInternal565 = 0;
inline constexpr GLenum kTypeInternal555 = 1;
inline constexpr GLenum kTypeInternal1555 = 2;
inline constexpr GLenum kTypeInternal4444 = 3;
inline constexpr GLenum kFormatRedAlpha = 1;  // luminance-alpha texels

// One end of a transfer. The frame buffer is an image without a pointer.
template <class Byte>
struct SpanImage {
  // Describes tightly packed rows of `length` pixels.
  void SetPacked(GLenum newFormat, GLenum newType, Byte* pixels, int32_t length) {
    *this = {.format = newFormat, .type = newType, .pointer = pixels, .rowLength = length};
  }

  GLenum format = 0;
  GLenum type = 0;
  Byte* pointer = nullptr;
  int32_t rowLength = 0;  // in pixels, never 0 for "the width"
  int32_t alignment = 1;
  int64_t skipPixels = 0;  // clipping adds what it removes to both skips
  int64_t skipRows = 0;
  bool swapBytes = false;
  bool lsbFirst = false;

  // Derived by PixComputeSrcLayout or PixComputeDstLayout.
  Byte* row = nullptr;  // first pixel of the next row; the row loops advance it
  size_t rowBytes = 0;
  int32_t groupBytes = 0;
  int32_t components = 0;  // elements of a pixel; SpanPickChain makes it the number of fields for a packed type
  int32_t elementBytes = 0;
  int32_t bitOffset = 0;  // GL_BITMAP: position of the first pixel in the first byte
};

// Converts one row of `width` pixels. The rows do not overlap.
using SpanStep = void (*)(GLContext& ctx, const PixelSpan& span, const void* in, void* out);
// Fetches the frame-buffer row at (`readX`, `readY`).
using SpanReader = void (*)(GLContext& ctx, const PixelSpan& span, void* out);
// Draws a converted row into window row `y`.
using SpanWriter = void (*)(GLContext& ctx, const PixelSpan& span, const void* in, int32_t y);

struct PixelSpan {
  static constexpr int kMaxSteps = 13;

  void Append(SpanStep step) { steps[stepCount++] = step; }

  SpanImage<const uint8_t> src;
  SpanImage<uint8_t> dst;
  int32_t width = 0;
  int32_t height = 0;

  // A frame-buffer source: window position of the first pixel of the next row.
  int64_t readX = 0;
  int64_t readY = 0;

  // A frame-buffer destination.
  ZoomAxis columns;
  ZoomAxis rows;
  const int32_t* zoomRuns = nullptr;  // magnifying: columns per pixel; shrinking: pixels from one column to the next
  uint32_t depthValue = 0;            // fragment z of the rectangle
  const ByteToFloatTables* byteToFloatTables = nullptr;

  SpanReader reader = nullptr;
  std::array<SpanStep, kMaxSteps> steps{};
  int stepCount = 0;
  SpanWriter writer = nullptr;

  // RGBA rows inside the chain are in colour-buffer units rather than [0, 1]. Both layout computations set it.
  bool bufferUnits = false;
  void* textureWriterContext = nullptr;  // for a step that the texture code supplies
};

}  // namespace qm
