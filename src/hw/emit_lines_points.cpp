// Points and lines as small fans and strips of triangles.
#include <bit>
#include <cmath>

#include "hw/emit_vertices.h"

namespace qm {
namespace {

// A little more than half, so that a point on the corner between pixels still covers one.
constexpr float kPointHalfSizeFactor = 0.5f + kCoordQuantum;

constexpr uint32_t kColorOnly = DrawSkipBits(false, 0);

struct Offset {
  float x, y;

  Offset operator*(float scale) const { return {x * scale, y * scale}; }
};

constexpr Offset kSquareCorners[] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};

// One draw packet, made of displaced copies of the batch's vertices and committed at the end of its scope.
class ShapePacket {
 public:
  ShapePacket(GLContext& ctx, Primitive primitive, uint32_t vertices, uint32_t skipBits)
      : ctx_(ctx),
        layout_(ctx.batch.vertexFormatCode.Layout()),
        skipBits_(skipBits),
        words_(1 + vertices * DrawVertexWords(skipBits)),
        out_(HwReserveCommandSpace(ctx, words_)) {
    *out_++ = DrawPacketHeader(primitive, vertices, skipBits);
  }
  ~ShapePacket() { HwCommitCommandSpace(ctx_, words_); }
  ShapePacket(const ShapePacket&) = delete;
  ShapePacket& operator=(const ShapePacket&) = delete;

  void Add(uint32_t vertex, Offset offset) { Add(vertex, offset, ColorOf(vertex)); }
  void AddTransparent(uint32_t vertex, Offset offset) {
    Add(vertex, offset, ColorOf(vertex) & ArgbWord(0, 255, 255, 255));
  }

  // For a packet with one set of texture coordinates and no specular colour.
  void AddWithTexCoords(uint32_t vertex, Offset offset, float s, float t) {
    WritePositionAndColor(vertex, offset, ColorOf(vertex));
    Write(s);
    Write(t);
  }

 private:
  uint32_t ColorOf(uint32_t vertex) const { return VertexColor(ctx_.batch, layout_, vertex); }

  void Add(uint32_t vertex, Offset offset, uint32_t color) {
    WritePositionAndColor(vertex, offset, color);
    if (!(skipBits_ & kSkipSpecular)) *out_++ = ctx_.batch.frontSpecular[vertex];
    for (unsigned set = 0; set < kTexStageCount && !(skipBits_ & kSkipTexCoords[set]); ++set) {
      const float* coords = ctx_.batch.texCoordOut[set] + vertex * layout_.TexStride();
      Write(coords[0]);
      Write(coords[1]);
    }
  }

  void WritePositionAndColor(uint32_t vertex, Offset offset, uint32_t color) {
    const Vec4& position = ctx_.batch.windowCoords[vertex];
    Write(position.x + offset.x);
    Write(position.y + offset.y);
    if (!(skipBits_ & kSkipDepth)) {
      Write(position.z);
      Write(position.w);
    }
    *out_++ = color;
  }

  void Write(float value) { *out_++ = std::bit_cast<uint32_t>(value); }

  GLContext& ctx_;
  const VertexLayout layout_;
  const uint32_t skipBits_;
  const size_t words_;
  uint32_t* out_;
};

// For a packet that carries all that the batch has.
uint32_t BatchSkipBits(const GLContext& ctx) {
  const VertexLayout layout = ctx.batch.vertexFormatCode.Layout();
  return DrawSkipBits(layout.specular, layout.texSets);
}

bool IsMostlyHorizontal(const GLContext& ctx, uint32_t a, uint32_t b) {
  const Vec4 span = ctx.batch.windowCoords[a] - ctx.batch.windowCoords[b];
  return std::abs(span.x) > std::abs(span.y);
}

// An opaque centre line between two transparent edges, each a whole width away.
void EmitSmoothLine(GLContext& ctx, uint32_t a, uint32_t b, uint32_t skipBits) {
  const Offset side = (IsMostlyHorizontal(ctx, a, b) ? Offset{0, -1} : Offset{1, 0}) * ctx.line.smoothWidth;
  ShapePacket strip(ctx, Primitive::kStrip, 6, skipBits);
  strip.AddTransparent(a, side);
  strip.AddTransparent(b, side);
  strip.Add(a, {});
  strip.Add(b, {});
  strip.AddTransparent(a, side * -1);
  strip.AddTransparent(b, side * -1);
}

}  // namespace

void DmaEmitPointQuad(GLContext& ctx, uint32_t index) {
  const float half = static_cast<float>(ctx.point.integerSize) * kPointHalfSizeFactor;
  ShapePacket fan(ctx, Primitive::kFan, 4, BatchSkipBits(ctx));
  for (Offset corner : kSquareCorners) fan.Add(index, corner * half);
}

// The corners span the texture that gives the point its shape.
void DmaEmitAttenuatedPoint(GLContext& ctx, uint32_t index) {
  const PointState& point = ctx.point;
  const float wanted = static_cast<float>(point.integerSize) * ctx.batch.windowCoords[index].w * 2;
  const float size = wanted < point.minSize ? point.minSize : Min(wanted, point.maxSize);
  ShapePacket fan(ctx, Primitive::kFan, 4, DrawSkipBits(false, 1));
  for (Offset corner : kSquareCorners)
    fan.AddWithTexCoords(index, corner * (size / 2), (corner.x + 1) / 2, (corner.y + 1) / 2);
}

void DmaEmitLineQuad(GLContext& ctx, uint32_t a, uint32_t b) {
  const float half = static_cast<float>(ctx.line.integerWidth) / 2;
  const Offset side = (IsMostlyHorizontal(ctx, a, b) ? Offset{0, 1} : Offset{1, 0}) * half;
  ShapePacket fan(ctx, Primitive::kFan, 4, BatchSkipBits(ctx));
  fan.Add(a, side);
  fan.Add(a, side * -1);
  fan.Add(b, side * -1);
  fan.Add(b, side);
}

void DmaEmitSmoothLine(GLContext& ctx, uint32_t a, uint32_t b) { EmitSmoothLine(ctx, a, b, kColorOnly | kSkipDepth); }
void DmaEmitSmoothLineDepthTested(GLContext& ctx, uint32_t a, uint32_t b) { EmitSmoothLine(ctx, a, b, kColorOnly); }
void DmaEmitSmoothLineTextured(GLContext& ctx, uint32_t a, uint32_t b) {
  EmitSmoothLine(ctx, a, b, BatchSkipBits(ctx));
}

}  // namespace qm
