#include "sim/chip/triangle_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sim {
namespace {

// Positions are snapped to this many steps a pixel. Pixel centres lie at whole numbers.
constexpr int kSubpixelBits = 8;
constexpr int64_t kSubpixels = 1 << kSubpixelBits;
constexpr float kCoordinateLimit = 1 << 20;

struct Point {
  int64_t x, y;
};

std::optional<Point> Snap(const ChipVertex& vertex) {
  if (!(std::abs(vertex.x) < kCoordinateLimit && std::abs(vertex.y) < kCoordinateLimit)) return std::nullopt;
  return Point{std::llround(vertex.x * kSubpixels), std::llround(vertex.y * kSubpixels)};
}

// Twice the area of a triangle, positive when it is clockwise on the screen.
int64_t SignedArea(Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool IsCulled(qm::CullMode mode, int64_t area) {
  return area == 0 || mode == qm::CullMode::kAll ||
         mode == (area > 0 ? qm::CullMode::kClockwise : qm::CullMode::kCounterClockwise);
}

// An edge of a clockwise triangle, as a function of the pixel that is positive inside.
struct Edge {
  int64_t atOrigin, perColumn, perRow;

  // 0 if the edge owns the pixels on it, else 1. Top edges do, however they slope, and of the vertical ones the right.
  // The driver lifts its y a little, by less than a step, so its software rasterizer settles ties in the same way.
  int64_t least;

  Edge(Point from, Point to)
      : atOrigin(SignedArea(from, to, {0, 0})),
        perColumn((from.y - to.y) * kSubpixels),
        perRow((to.x - from.x) * kSubpixels),
        least(to.x > from.x || (to.x == from.x && to.y > from.y) ? 0 : 1) {}

  int64_t At(int64_t x, int64_t y) const { return atOrigin + perColumn * x + perRow * y; }
};

// The shares of the second and third vertex in a value.
struct Weights {
  double second, third;
};

// The values of one triangle as functions of the weights.
class Interpolator {
 public:
  Interpolator(const ChipTriangle& triangle, Weights perColumn, Weights perRow) : triangle_(triangle) {
    for (size_t corner = 0; corner < triangle.size(); ++corner) {
      const ChipVertex& vertex = triangle[corner];
      colors_[corner] = Shade::FromArgb(vertex.color);
      speculars_[corner] = Shade::FromArgb(vertex.specular);
      const double w = vertex.w;
      for (unsigned set = 0; set < qm::kTexStageCount; ++set)
        tex_[set][corner] = {vertex.s[set] * w, vertex.t[set] * w, w};
    }
    for (unsigned set = 0; set < qm::kTexStageCount; ++set) {
      slopes_[set] = {{}, TexChange(set, perColumn), TexChange(set, perRow)};
    }
  }

  ChipFragment At(uint32_t x, uint32_t y, Weights weights, bool textured) const {
    const double z = triangle_[0].z + Change(triangle_[0].z, triangle_[1].z, triangle_[2].z, weights);
    ChipFragment fragment{
        x, y, Shade::Clamp(static_cast<float>(z)), ShadeAt(colors_, weights), ShadeAt(speculars_, weights), slopes_};
    for (unsigned set = 0; textured && set < qm::kTexStageCount; ++set) {
      const TexPoint& first = tex_[set][0];
      const TexPoint change = TexChange(set, weights);
      fragment.footprints[set].at = {first.sw + change.sw, first.tw + change.tw, first.w + change.w};
    }
    return fragment;
  }

 private:
  // Working from differences keeps a value that all three vertices share exact.
  static double Change(double a, double b, double c, Weights weights) {
    return (b - a) * weights.second + (c - a) * weights.third;
  }

  static Shade ShadeAt(const Shade (&corners)[3], Weights weights) {
    return (corners[0] + (corners[1] - corners[0]) * static_cast<float>(weights.second) +
            (corners[2] - corners[0]) * static_cast<float>(weights.third))
        .Clamped();
  }

  TexPoint TexChange(unsigned set, Weights weights) const {
    const auto& [a, b, c] = tex_[set];
    return {Change(a.sw, b.sw, c.sw, weights), Change(a.tw, b.tw, c.tw, weights), Change(a.w, b.w, c.w, weights)};
  }

  const ChipTriangle& triangle_;
  Shade colors_[3], speculars_[3];
  TexPoint tex_[qm::kTexStageCount][3];
  TexFootprints slopes_;
};

// The fog factor, in the specular alpha, is still interpolated.
void ShadeFlat(ChipTriangle& triangle) {
  constexpr qm::BitField kRgb{0, 24};
  for (ChipVertex& vertex : triangle) {
    vertex.color = triangle.back().color;
    kRgb.Set(vertex.specular, triangle.back().specular);
  }
}

// The pixels, both ends included, between the least and the greatest of three coordinates and inside the scissor.
std::pair<int64_t, int64_t> PixelRange(int64_t a, int64_t b, int64_t c, int64_t first, int64_t last) {
  return {std::max(first, (std::min({a, b, c}) + kSubpixels - 1) >> kSubpixelBits),
          std::min(last, std::max({a, b, c}) >> kSubpixelBits)};
}

}  // namespace

void TriangleRasterizer::Draw(ChipTriangle triangle) {
  std::optional<Point> a = Snap(triangle[0]), b = Snap(triangle[1]), c = Snap(triangle[2]);
  if (!a || !b || !c) return;
  const int64_t area = SignedArea(*a, *b, *c);
  if (IsCulled(registers_.Get<qm::CullMode>(qm::kCullMode), area)) return;

  const auto [left, right] =
      PixelRange(a->x, b->x, c->x, registers_.Get(qm::kScissorLeft), registers_.Get(qm::kScissorRight));
  const auto [top, bottom] =
      PixelRange(a->y, b->y, c->y, registers_.Get(qm::kScissorTop), registers_.Get(qm::kScissorBottom));
  if (left > right || top > bottom) return;
  if (!pipeline_) pipeline_.emplace(registers_, bus_);

  if (registers_.Get(qm::kFlatShading)) ShadeFlat(triangle);
  if (area < 0) {
    std::swap(triangle[1], triangle[2]);
    std::swap(b, c);
  }

  // An edge's function, over the area, is the weight of the vertex across from it.
  const Edge first(*b, *c), second(*c, *a), third(*a, *b);
  const auto weigh = [size = std::abs(static_cast<double>(area))](int64_t ofSecond, int64_t ofThird) {
    return Weights{static_cast<double>(ofSecond) / size, static_cast<double>(ofThird) / size};
  };
  const Interpolator values(triangle, weigh(second.perColumn, third.perColumn), weigh(second.perRow, third.perRow));
  const bool textured = pipeline_->IsTextured();
  for (int64_t y = top; y <= bottom; ++y) {
    for (int64_t x = left; x <= right; ++x) {
      const int64_t ofSecond = second.At(x, y), ofThird = third.At(x, y);
      if (ofSecond < second.least || ofThird < third.least || first.At(x, y) < first.least) continue;
      pipeline_->Process(
          values.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y), weigh(ofSecond, ofThird), textured));
    }
  }
}

}  // namespace sim
