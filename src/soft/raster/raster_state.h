// The software rasterizer's share of the context.
#pragma once

#include <array>
#include <cstdint>

#include "core/limits.h"
#include "soft/raster/span_state.h"
#include "soft/texture/sampler_state.h"

namespace qm {

struct Vertex;

struct PixelPosition {
  int32_t x = 0, y = 0;
};

// The pixels of one pass along a line: one for each step on the major axis.
struct LinePath {
  static constexpr int kFractionBits = 31;

  PixelPosition first;
  PixelPosition majorStep;  // one pixel in the direction of travel
  PixelPosition minorStep;  // one pixel up the other axis
  uint32_t frac = 0;        // the fraction of the minor coordinate at the first pixel
  int64_t fracStep = 0;     // the slope

  PixelPosition At(int32_t index) const {
    const auto carries = static_cast<int32_t>((frac + index * fracStep) >> kFractionBits);
    return {first.x + index * majorStep.x + carries * minorStep.x,
            first.y + index * majorStep.y + carries * minorStep.y};
  }

  void Advance(int32_t steps) {
    first = At(steps);
    frac = static_cast<uint32_t>((frac + steps * fracStep) & ((int64_t{1} << kFractionBits) - 1));
  }

  void MoveAcross() { first = {first.x + minorStep.x, first.y + minorStep.y}; }
};

// What the coverage of a smooth line's pixels is measured from.
struct SmoothLine {
  float startX = 0, startY = 0;  // the first end; the centre of pixel (c, r) is (c + 1, r + 1)
  float ux = 0, uy = 0;          // the unit direction
  float lineLength = 0;

  // The distances of a pixel's centre from the first end.
  float Along(PixelPosition pixel) const { return (pixel.x + 1 - startX) * ux + (pixel.y + 1 - startY) * uy; }
  float Across(PixelPosition pixel) const { return (pixel.y + 1 - startY) * ux - (pixel.x + 1 - startX) * uy; }
};

struct SwLineState {
  LinePath path;
  SmoothLine smooth;
  int32_t passCount = 0;   // parallel passes, one pixel apart on the minor axis
  double startOffset = 0;  // along the major axis, from the first end to the first pixel's centre

  int32_t stipplePosition = 0;  // pixels since the pattern last began
  bool stippleStarted = false;  // cleared by the geometry pipeline wherever the stipple restarts
};

enum class Face : uint8_t { kFront, kBack, kNone };
enum class FaceMode : uint8_t { kPoint, kLine, kFill };

struct RasterState {
  using TriangleProc = void (*)(GLContext& ctx, Vertex& v1, Vertex& v2, Vertex& v3);
  using LineProc = void (*)(GLContext& ctx, Vertex& v1, Vertex& v2);

  std::array<Face, 2> faceForSign{};  // for a negative area, and for any other
  Face culledFace = Face::kNone;
  std::array<FaceMode, 2> faceMode{};  // front, back

  TriangleProc triangleFillProc = nullptr;
  TriangleProc savedFillProc = nullptr;  // what the fog wrapper calls
  LineProc savedLineProc = nullptr;      // likewise

  std::array<uint32_t, 32> polygonStipple{};  // a word for each row, its leftmost pixel in the top bit
  std::array<SwSampler, kMaxTextureUnits> samplers{};
  SpanChain spanChain, lineChain;
  SwLineState line;
  SwSpanState span;
};

}  // namespace qm
