// The run of pixels that is being drawn, a row of a triangle or a whole line, and the chains of steps that draw it.
#pragma once

#include <array>
#include <cstdint>

#include "core/limits.h"
#include "soft/buffer/buffer_state.h"
#include "soft/buffer/pixel_mask.h"
#include "soft/float4.h"

namespace qm {

inline constexpr int32_t kMaxSpanLength = 2048 + kPixelsPerMaskWord;  // the widest viewport and a clipped first word

// The lanes of a unit's texture values. Each is multiplied by what makes it linear on the screen.
enum TexLane { kTexS, kTexT, kTexQ, kTexLod };

// All that is interpolated over a primitive: values at one pixel, or their changes from one pixel to the next.
struct SpanValues {
  Float4 color{}, secondary{};  // in buffer units
  std::array<Float4, kMaxTextureUnits> tex{};
  double z = 0;  // in fragment depth units, but not limited to their range

  SpanValues operator+(const SpanValues& other) const {
    return {
        color + other.color, secondary + other.secondary, {tex[0] + other.tex[0], tex[1] + other.tex[1]}, z + other.z};
  }
  SpanValues operator*(double factor) const {
    const Float4 all(static_cast<float>(factor));
    return {color * all, secondary * all, {tex[0] * all, tex[1] * all}, z * factor};
  }
  SpanValues operator-(const SpanValues& other) const { return *this + other * -1; }
};

// One bit a pixel, set while the pixel is alive. The top bit of the first word is the first pixel.
using SpanMask = std::array<uint32_t, kMaxSpanLength / kPixelsPerMaskWord>;

struct SwSpanState {
  int32_t x = 0, y = 0;  // the first pixel of a triangle's row; a line's pixels are in SwLineState
  int32_t length = 0;
  SpanValues start, step;              // both depths are whole numbers
  Rect clip;                           // the clip box, less what the depth buffer lacks if it is needed
  ColorBuffer* colorBuffer = nullptr;  // where the store writes
  bool rejected = false;               // no pixel is left
  SpanMask mask{};
  std::array<Float4, kMaxSpanLength> colors{}, secondaryColors{};
};

// The unmasked form of a step runs while every pixel is alive, and returns true if it has written the mask, which is
// in use from then on; it also sets `rejected` if no pixel is left. The masked form returns true if no pixel is left.
struct SpanStepProcs {
  SpanProc unmasked = nullptr;
  SpanProc masked = nullptr;
};

struct SpanChain {
  std::array<SpanStepProcs, 12> steps{};
  int32_t count = 0;
  int32_t passStart = 0;  // the steps from here on run once for each pass of a wide line
  int32_t split = 0;      // the steps from here on run once for each colour buffer
  void (*runner)(GLContext& ctx) = nullptr;

  void Add(SpanStepProcs step) { steps[count++] = step; }
};

}  // namespace qm
