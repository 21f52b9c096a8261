// Where the channels lie among the components of each colour format, and the fields of each packed type.
#pragma once

#include <array>
#include <type_traits>

#include "api/gl_enums.h"
#include "soft/pixel/pixel_state.h"
#include "soft/pixel/span.h"

namespace qm {

struct ColorLayout {
  static constexpr int kAbsent = -1;

  // The first channel that a component feeds: red for luminance and intensity.
  constexpr int ChannelOf(int component) const {
    int channel = 0;
    while (componentOf[channel] != component) ++channel;
    return channel;
  }

  int components;
  std::array<int, kChannelCount> componentOf;
};

// No components for a format that holds no colours.
constexpr ColorLayout ColorLayoutOf(GLenum format) {
  constexpr int kNo = ColorLayout::kAbsent;
  switch (format) {
    case GL_RED: return {1, {0, kNo, kNo, kNo}};
    case GL_GREEN: return {1, {kNo, 0, kNo, kNo}};
    case GL_BLUE: return {1, {kNo, kNo, 0, kNo}};
    case GL_ALPHA: return {1, {kNo, kNo, kNo, 0}};
    case GL_LUMINANCE: return {1, {0, 0, 0, kNo}};
    case GL_INTENSITY: return {1, {0, 0, 0, 0}};
    case GL_LUMINANCE_ALPHA: return {2, {0, 0, 0, 1}};
    case kFormatRedAlpha: return {2, {0, kNo, kNo, 1}};
    case GL_RGB: return {3, {0, 1, 2, kNo}};
    case GL_BGR_EXT: return {3, {2, 1, 0, kNo}};
    case GL_RGBA: return {4, {0, 1, 2, 3}};
    case GL_BGRA_EXT: return {4, {2, 1, 0, 3}};
    case GL_ABGR_EXT: return {4, {3, 2, 1, 0}};
    default: return {0, {kNo, kNo, kNo, kNo}};
  }
}

struct PackedLayout {
  struct Field {
    constexpr uint32_t Max() const { return (1u << bits) - 1; }
    int shift;
    int bits;
  };

  int bytes;
  int components;
  std::array<Field, 4> fields;
  bool truncates = false;  // packing truncates instead of rounding
  uint32_t setBits = 0;    // bits outside the fields that packing sets
};

// No components for a type that is not packed.
constexpr PackedLayout PackedLayoutOf(GLenum type) {
  switch (type) {
    case GL_UNSIGNED_BYTE_3_3_2_EXT: return {1, 3, {{{5, 3}, {2, 3}, {0, 2}}}};
    case GL_UNSIGNED_SHORT_4_4_4_4_EXT: return {2, 4, {{{12, 4}, {8, 4}, {4, 4}, {0, 4}}}};
    case GL_UNSIGNED_SHORT_5_5_5_1_EXT: return {2, 4, {{{11, 5}, {6, 5}, {1, 5}, {0, 1}}}, true};
    case GL_UNSIGNED_INT_8_8_8_8_EXT: return {4, 4, {{{24, 8}, {16, 8}, {8, 8}, {0, 8}}}};
    case GL_UNSIGNED_INT_10_10_10_2_EXT: return {4, 4, {{{22, 10}, {12, 10}, {2, 10}, {0, 2}}}, true};
    case kTypeInternal565: return {2, 3, {{{11, 5}, {5, 6}, {0, 5}}}};
    case kTypeInternal555: return {2, 3, {{{10, 5}, {5, 5}, {0, 5}}}, true, 0x8000};
    case kTypeInternal1555: return {2, 4, {{{10, 5}, {5, 5}, {0, 5}, {15, 1}}}, true};
    case kTypeInternal4444: return {2, 4, {{{8, 4}, {4, 4}, {0, 4}, {12, 4}}}};
    default: return {};
  }
}

template <int kBytes>
using UnsignedOfSize = std::conditional_t<kBytes == 1, uint8_t, std::conditional_t<kBytes == 2, uint16_t, uint32_t>>;

// The pickers below call `member.operator()<X>()` for the format or type given, which names the member of a family of
// routines. They return none for a value that the family does not serve.
template <GLenum kFirst, GLenum... kOthers, class Member>
auto PickMember(GLenum value, Member member) -> decltype(member.template operator()<kFirst>()) {
  if (value == kFirst) return member.template operator()<kFirst>();
  if constexpr (sizeof...(kOthers) > 0) return PickMember<kOthers...>(value, member);
  return nullptr;
}

template <class Member>
auto PickByColorFormat(GLenum format, Member member) {
  return PickMember<GL_RGBA, GL_RGB, GL_BGRA_EXT, GL_BGR_EXT, GL_ABGR_EXT, GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA,
                    GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_INTENSITY, kFormatRedAlpha>(format, member);
}

template <class Member>
SpanStep PickByPackedType(GLenum type, Member member) {
  return PickMember<GL_UNSIGNED_BYTE_3_3_2_EXT, GL_UNSIGNED_SHORT_4_4_4_4_EXT, GL_UNSIGNED_SHORT_5_5_5_1_EXT,
                    GL_UNSIGNED_INT_8_8_8_8_EXT, GL_UNSIGNED_INT_10_10_10_2_EXT, kTypeInternal565, kTypeInternal555,
                    kTypeInternal1555, kTypeInternal4444>(type, member);
}

template <class Member>
SpanStep PickByIntegerType(GLenum type, Member member) {
  switch (type) {
    case GL_BYTE: return member.template operator()<int8_t>();
    case GL_UNSIGNED_BYTE: return member.template operator()<uint8_t>();
    case GL_SHORT: return member.template operator()<int16_t>();
    case GL_UNSIGNED_SHORT: return member.template operator()<uint16_t>();
    case GL_INT: return member.template operator()<int32_t>();
    case GL_UNSIGNED_INT: return member.template operator()<uint32_t>();
    default: return nullptr;
  }
}

// Calls `body.operator()<i>()` for each i below kCount, so that the layouts above fold into constants.
template <int kCount, class Body>
[[gnu::always_inline]] inline void Unrolled(Body body) {
  if constexpr (kCount > 0) {
    Unrolled<kCount - 1>(body);
    body.template operator()<kCount - 1>();
  }
}

}  // namespace qm
