/*
 * Supplies the steps at the destination end of a span chain, which work on one row at a time. In
 * the general route RGBA floats are reduced to the components of the destination format, clamped,
 * and then turned into integers, packed fields or bitmap bits. The pickers map a format or type to
 * the matching template instance and return null where there is none. A few shortcuts go from
 * bytes to texels without passing through floats.
 */
#include "soft/pixel/destination_steps.h"

#include <limits>

#include "base/rounding.h"
#include "soft/pixel/buffer_units.h"
#include "soft/pixel/color_layout.h"
#include "soft/pixel/elements.h"

namespace qm {
namespace {

// Widened before the multiplication, so that the product is not formed in 32 bits.
size_t ComponentCount(const PixelSpan& span) { return static_cast<size_t>(span.width) * span.dst.components; }

// Picks the channels by format from RGBA input: for GL_BGR_EXT component 0 comes from channel 2,
// blue. The row pointers are `__restrict`, so input and output must not overlap.
template <GLenum kFormat, bool kSumLuminance = false>
void SpanExtract(GLContext& ctx, const PixelSpan& span, const void* in, void* out) {
  static constexpr ColorLayout kLayout = ColorLayoutOf(kFormat);
  // Values in buffer units are brought back to [0, 1]; others are multiplied by one.
  const Color factors = span.bufferUnits ? ChannelReciprocals(ctx) : kUnitColor;
  const auto* __restrict from = static_cast<const float*>(in);
  auto* __restrict to = static_cast<float*>(out);
  for (int32_t i = 0; i < span.width; ++i, from += kChannelCount, to += kLayout.components) {
    const auto normalized = [&](int channel) { return from[channel] * factors[channel]; };
    // The sum can reach 3, hence the limit of 1. It replaces the red channel alone, so the alpha
    // of GL_LUMINANCE_ALPHA takes the ordinary branch.
    Unrolled<kLayout.components>([&]<int kComponent> {
      constexpr int kChannel = kLayout.ChannelOf(kComponent);
      if constexpr (kSumLuminance && kChannel == kChannelRed)
        to[kComponent] = Min(normalized(kChannelRed) + normalized(kChannelGreen) + normalized(kChannelBlue), 1.0f);
      else
        to[kComponent] = normalized(kChannel);
    });
  }
}

// 1.0 in the 32-bit types: a little short of 2^32, so that a rounding error in the value cannot wrap the result.
constexpr double kFullScale32 = 4294964992.0;

// The value is never negative here, so truncation is the floor that the signed types ask for.
template <class Element>
Element FromFloat(float value) {
  constexpr double kFullScale =
      sizeof(Element) == 4 ? kFullScale32 : std::numeric_limits<std::make_unsigned_t<Element>>::max();
  // Half the unsigned scale serves the signed types: for int8_t 1.0 gives 127.5, truncated to 127.
  // In 32 bits the half scale is 2147482496, which still fits below 2^31.
  if constexpr (std::is_signed_v<Element>)
    return static_cast<Element>(TruncToInt(value * (kFullScale / 2)));
  else if constexpr (sizeof(Element) == 4)
    return static_cast<Element>(RoundToInt64(value * kFullScale));
  else
    return static_cast<Element>(RoundToInt(value * static_cast<float>(kFullScale)));
}

template <class Element>
void SpanFromFloat(GLContext&, const PixelSpan& span, const void* in, void* out) {
  const auto* __restrict from = static_cast<const float*>(in);
  auto* __restrict to = static_cast<Element*>(out);
  for (size_t i = 0, count = ComponentCount(span); i < count; ++i) to[i] = FromFloat<Element>(from[i]);
}

// The signed types keep only their magnitude bits.
template <class Element>
void SpanFromFloatRaw(GLContext&, const PixelSpan& span, const void* in, void* out) {
  const auto* from = static_cast<const float*>(in);
  auto* to = static_cast<Element*>(out);
  // One value for each pixel, with no scaling. Large values wrap instead of saturating: 200
  // becomes 72 as int8_t, and 300 becomes 44 as uint8_t.
  for (int32_t i = 0; i < span.width; ++i)
    to[i] = static_cast<Element>(RoundToInt(from[i]) & std::numeric_limits<Element>::max());
}

template <GLenum kType>
void SpanPack(GLContext&, const PixelSpan& span, const void* in, void* out) {
  static constexpr PackedLayout kLayout = PackedLayoutOf(kType);
  const auto* from = static_cast<const float*>(in);
  auto* to = static_cast<UnsignedOfSize<kLayout.bytes>*>(out);
  for (int32_t i = 0; i < span.width; ++i, from += kLayout.components) {
    uint32_t element = kLayout.setBits;
    Unrolled<kLayout.components>([&]<int kComponent> {
      constexpr PackedLayout::Field kField = kLayout.fields[kComponent];
      const float scaled = from[kComponent] * kField.Max();
      element |= ((kLayout.truncates ? TruncToInt(scaled) : RoundToInt(scaled)) & kField.Max()) << kField.shift;
    });
    to[i] = static_cast<UnsignedOfSize<kLayout.bytes>>(element);
  }
}

void SpanPackBitmap(GLContext&, const PixelSpan& span, const void* in, void* out) {
  const auto* from = static_cast<const float*>(in);
  auto* to = static_cast<uint8_t*>(out);
  // The row may begin in the middle of a byte.
  size_t position = span.dst.bitOffset;
  for (int32_t i = 0; i < span.width; ++i, ++position) {
    const uint8_t mask = BitMask(position, span.dst.lsbFirst);
    uint8_t& byte = to[position / 8];
    // Changes a single bit, so pixels that share the byte but lie outside the row survive. The low
    // bit of the value decides: 2.0 clears it and 3.0 sets it.
    byte = TruncToInt(from[i]) & 1 ? byte | mask : byte & ~mask;
  }
}

void SpanRgba8ToRgb8(GLContext&, const PixelSpan& span, const void* in, void* out) {
  const auto* from = static_cast<const uint8_t*>(in);
  auto* to = static_cast<uint8_t*>(out);
  for (int32_t i = 0; i < span.width; ++i, from += 4, to += 3) std::memcpy(to, from, 3);
}

// Keeps the high bits of each byte.
template <GLenum kFormat, GLenum kType>
void SpanUByteToInternal(GLContext&, const PixelSpan& span, const void* in, void* out) {
  // With GL_RGB bytes 0xFF, 0x80, 0x08 and kTypeInternal565 the fields are 31, 32 and 1, which
  // make 0xFC01. A luminance source has component 0 in all three colour channels, so its one byte
  // fills them all.
  static constexpr ColorLayout kSource = ColorLayoutOf(kFormat);
  static constexpr PackedLayout kTexel = PackedLayoutOf(kType);
  const auto* from = static_cast<const uint8_t*>(in);
  auto* to = static_cast<uint16_t*>(out);
  for (int32_t i = 0; i < span.width; ++i, from += kSource.components) {
    uint32_t texel = kTexel.setBits;
    Unrolled<kTexel.components>([&]<int kChannel> {
      constexpr PackedLayout::Field kField = kTexel.fields[kChannel];
      texel |= from[kSource.componentOf[kChannel]] >> (8 - kField.bits) << kField.shift;
    });
    to[i] = static_cast<uint16_t>(texel);
  }
}

// The component count alone decides how the bytes are taken.
template <GLenum kType>
SpanStep PickUByteToInternal(int components) {
  // Serves texels without alpha as well, since the loop runs over the texel's fields and passes
  // over the fourth byte.
  if (components == 4) return SpanUByteToInternal<GL_RGBA, kType>;
  // A texel with alpha needs a source that has it: in GL_RGB and GL_LUMINANCE alpha is kAbsent,
  // and -1 would index the byte before the pixel.
  if constexpr (PackedLayoutOf(kType).components == 4) {
    if (components == 2) return SpanUByteToInternal<GL_LUMINANCE_ALPHA, kType>;
  } else {
    if (components == 3) return SpanUByteToInternal<GL_RGB, kType>;
    if (components == 1) return SpanUByteToInternal<GL_LUMINANCE, kType>;
  }
  return nullptr;
}

}  // namespace

// The sum applies to the two luminance formats alone. Without it luminance is taken from red, the
// first channel that its component feeds.
SpanStep SpanPickExtract(GLenum format, bool sumLuminance) {
  if (sumLuminance && format == GL_LUMINANCE) return SpanExtract<GL_LUMINANCE, true>;
  if (sumLuminance && format == GL_LUMINANCE_ALPHA) return SpanExtract<GL_LUMINANCE_ALPHA, true>;
  return PickByColorFormat(format, []<GLenum kFormat> { return &SpanExtract<kFormat>; });
}

void SpanScaleRgbaByFactors(GLContext& ctx, const PixelSpan& span, const void* in, void* out) {
  SpanExtract<GL_RGBA>(ctx, span, in, out);
}

void SpanClamp01Dst(GLContext&, const PixelSpan& span, const void* in, void* out) {
  ClampRow(in, out, ComponentCount(span), 1);
}

void SpanClampNonNeg(GLContext&, const PixelSpan& span, const void* in, void* out) {
  // An infinite limit leaves the row without an upper bound.
  ClampRow(in, out, ComponentCount(span), std::numeric_limits<float>::infinity());
}

SpanStep SpanPickFromFloat(GLenum type) {
  // Packed types come first; the integer picker then takes the rest and returns null for types
  // such as GL_FLOAT, which need no conversion from float.
  if (SpanStep pack = PickByPackedType(type, []<GLenum kType> { return &SpanPack<kType>; })) return pack;
  return PickByIntegerType(type, []<class Element> { return &SpanFromFloat<Element>; });
}

SpanStep SpanPickFromFloatRaw(GLenum type) {
  if (type == GL_BITMAP) return SpanPackBitmap;
  return PickByIntegerType(type, []<class Element> { return &SpanFromFloatRaw<Element>; });
}

void SpanAlignDst(GLContext&, const PixelSpan& span, const void* in, void* out) {
  CopyPixelGroups(span.dst, in, out, span.width);
}

void SpanCopyRaw(GLContext&, const PixelSpan& span, const void* in, void* out) {
  // The size comes from the source, so the destination's pixel groups must be equally large.
  // memmove allows the two rows to overlap.
  std::memmove(out, in, static_cast<size_t>(span.width) * span.src.groupBytes);
}

// Null sends the caller to the general route. The source type is not examined here, yet the steps
// read unsigned bytes, so the caller has to have established that, and that no transfer is wanted
// in between.
SpanStep SpanPickTexelShortcut(const PixelSpan& span) {
  if (span.dst.type == GL_UNSIGNED_BYTE)
    return span.src.format == GL_RGBA && span.dst.format == GL_RGB ? SpanRgba8ToRgb8 : nullptr;
  return PickMember<kTypeInternal565, kTypeInternal555, kTypeInternal1555, kTypeInternal4444>(
      span.dst.type, [&]<GLenum kType> { return PickUByteToInternal<kType>(span.src.components); });
}

}  // namespace qm
