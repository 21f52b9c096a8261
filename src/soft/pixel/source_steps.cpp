/*
 * Converts one image row to floats in stages that SpanPickChain puts in order. SpanSkipGroup or
 * SpanAlign first makes the elements readable if need be, one conversion step then writes the
 * floats, and SpanClamp01 may follow. The picking functions return null for GL_FLOAT, and the
 * caller then appends no conversion.
 */
#include "soft/pixel/source_steps.h"

#include <limits>

#include "soft/pixel/color_layout.h"
#include "soft/pixel/elements.h"

namespace qm {
namespace {

size_t ComponentCount(const PixelSpan& span) { return static_cast<size_t>(span.width) * span.src.components; }

// For the 32-bit types the factor rounds to an exact power of two.
template <class Element>
constexpr float kNormalizingFactor = static_cast<float>(1.0 / std::numeric_limits<Element>::max());

// A GL_BYTE of 127 gives 1 but -128 gives about -1.008, so signed data can leave [-1, 1] until a
// later step limits it.
template <class Element>
void SpanToFloat(GLContext&, const PixelSpan& span, const void* in, void* out) {
  const auto* __restrict from = static_cast<const Element*>(in);
  auto* __restrict to = static_cast<float*>(out);
  for (size_t i = 0, count = ComponentCount(span); i < count; ++i) to[i] = from[i] * kNormalizingFactor<Element>;
}

// Copies `width` elements, since a pixel of indices has just one.
template <class Element>
void SpanToFloatRaw(GLContext&, const PixelSpan& span, const void* in, void* out) {
  std::copy_n(static_cast<const Element*>(in), span.width, static_cast<float*>(out));
}

// A 5-bit field holding 16 gives 16/31, about 0.516. The product is formed in double and then
// rounded, so a full field gives exactly 1.
template <GLenum kType>
void SpanUnpack(GLContext&, const PixelSpan& span, const void* in, void* out) {
  static constexpr PackedLayout kLayout = PackedLayoutOf(kType);
  const auto* from = static_cast<const UnsignedOfSize<kLayout.bytes>*>(in);
  auto* to = static_cast<float*>(out);
  for (int32_t i = 0; i < span.width; ++i, to += kLayout.components) {
    Unrolled<kLayout.components>([&]<int kComponent> {
      constexpr PackedLayout::Field kField = kLayout.fields[kComponent];
      const int32_t value = (from[i] >> kField.shift) & kField.Max();
      to[kComponent] = static_cast<float>(value * (1.0 / kField.Max()));
    });
  }
}

template <class Advance>
void UnpackBits(const PixelSpan& span, const void* in, void* out, Advance advance) {
  const auto* from = static_cast<const uint8_t*>(in);
  auto* to = static_cast<float*>(out);
  // Counts bits from the row's first byte: with a bitOffset of 3 and no skipping, pixel 5 is bit
  // 8, in byte 1.
  size_t position = span.src.bitOffset;
  for (int32_t i = 0; i < span.width; position += advance(i++))
    to[i] = (from[position / 8] & BitMask(position, span.src.lsbFirst)) != 0;
}

}  // namespace

// Kept pixels are written side by side. Runs of 2 and 3 keep pixels 0, 2 and 5.
void SpanSkipGroup(GLContext&, const PixelSpan& span, const void* in, void* out) {
  const size_t groupBytes = span.src.groupBytes;
  const auto* from = static_cast<const uint8_t*>(in);
  auto* to = static_cast<uint8_t*>(out);
  for (int32_t i = 0; i < span.width; ++i, to += groupBytes) {
    CopyPixelGroups(span.src, from, to, 1);
    from += span.zoomRuns[i] * groupBytes;
  }
}

void SpanAlign(GLContext&, const PixelSpan& span, const void* in, void* out) {
  CopyPixelGroups(span.src, in, out, span.width);
}

SpanStep SpanPickToFloat(GLenum type) {
  if (SpanStep unpack = PickByPackedType(type, []<GLenum kType> { return &SpanUnpack<kType>; })) return unpack;
  return PickByIntegerType(type, []<class Element> { return &SpanToFloat<Element>; });
}

SpanStep SpanPickToFloatRaw(GLenum type) {
  return PickByIntegerType(type, []<class Element> { return &SpanToFloatRaw<Element>; });
}

void SpanClamp01(GLContext&, const PixelSpan& span, const void* in, void* out) {
  ClampRow(in, out, ComponentCount(span), 1);
}

void SpanUnpackBitmap(GLContext&, const PixelSpan& span, const void* in, void* out) {
  UnpackBits(span, in, out, [](int32_t) { return 1; });
}

// A run counts pixels, which are single bits here, so it serves as the bit distance. No
// SpanSkipGroup runs before this step.
void SpanUnpackBitmapSkip(GLContext&, const PixelSpan& span, const void* in, void* out) {
  UnpackBits(span, in, out, [&](int32_t i) { return span.zoomRuns[i]; });
}

}  // namespace qm
