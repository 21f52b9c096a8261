/*
 * Turns strided client elements into tightly packed floats or A8R8G8B8 words. Each loop is a
 * template over component type and size, and constexpr tables indexed by GL type and size hold the
 * instances. The four public lookups read those tables and return a loop or null, so the choice is
 * made once for a range and not for each vertex.
 */
#include "geom/array/converters.h"

#include <array>
#include <cstring>
#include <limits>
#include <type_traits>

#include "api/gl_enums.h"
#include "geom/packed_color.h"
#include "geom/vertex/components.h"

namespace qm {
namespace {

// Missing components are 0, and 1 for the fourth.
template <class T, unsigned kSize, unsigned kOutSize>
void ArrConvToFloats(const std::byte* source, std::ptrdiff_t stride, float* destination, uint32_t count) {
  for (; count != 0; --count, source += stride, destination += kOutSize) {
    // The element is widened to four components and cut to the output size: shorts (3, 5) become
    // 3, 5, 0, 1 for four floats and 3, 5 for two.
    const Vec4 element = ToVec4<kSize>(LoadElement<T, kSize>(source).data());
    std::memcpy(destination, &element, kOutSize * sizeof(float));
  }
}

template <class T>
void ArrConvNormal(const std::byte* source, std::ptrdiff_t stride, float* destination, uint32_t count) {
  for (; count != 0; --count, source += stride)
    for (const T component : LoadElement<T, 3>(source)) *destination++ = Normalized(component);
}

// Integers keep their top eight bits of magnitude.
template <class T>
uint32_t ChannelByte(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    return UnitToByte(value);
  } else {
    // digits leaves out the sign bit, so it is 7 for GLbyte, 8 for GLubyte and 15 for GLshort.
    constexpr int kBits = std::numeric_limits<T>::digits;
    // Negative values become 0 before the shift. A GLshort of 32767 is then shifted right by 7 to
    // 255, and a GLbyte of 127 left by 1 to 254.
    const auto magnitude = static_cast<uint32_t>(value > 0 ? value : 0);
    if constexpr (kBits < 8)
      return magnitude << (8 - kBits);
    else
      return magnitude >> (kBits - 8);
  }
}

template <class T, unsigned kSize>
void ArrConvColor(const std::byte* source, std::ptrdiff_t stride, uint32_t* destination, uint32_t count) {
  for (; count != 0; --count, source += stride) {
    const auto c = LoadElement<T, kSize>(source);
    if constexpr (std::is_same_v<T, GLubyte> && kSize == 4) {
      *destination++ = ArgbOfRgbaBytes(c.data());
    } else {
      // With three components back() would be blue, so alpha is opaque unless there is a fourth.
      const uint32_t alpha = kSize == 4 ? ChannelByte(c.back()) : 255;
      *destination++ = ArgbWord(alpha, ChannelByte(c[0]), ChannelByte(c[1]), ChannelByte(c[2]));
    }
  }
}

// By type - GL_BYTE and size - 1.
template <class Out>
struct ConverterTable {
  std::array<std::array<ArrayConverter<Out>, 4>, GL_FLOAT - GL_BYTE + 1> rows{};

  constexpr auto& Row(GLenum type) { return rows[type - GL_BYTE]; }
  ArrayConverter<Out> Find(GLenum type, GLint size) const {
    // A size of 0 wraps to a huge column, and a type below GL_BYTE to a huge row, so the upper
    // bounds alone catch both. GL_DOUBLE lies past the last row, GL_FLOAT, and also finds null.
    const auto column = static_cast<unsigned>(size - 1);
    return type - GL_BYTE < rows.size() && column < 4 ? rows[type - GL_BYTE][column] : nullptr;
  }
};

template <class... T>
constexpr auto MakePositionConverters() {
  // The table starts out all null, and the fold fills just the rows of the listed types.
  ConverterTable<float> table;
  ((table.Row(kGlTypeOf<T>) = {ArrConvToFloats<T, 1, 4>, ArrConvToFloats<T, 2, 4>, ArrConvToFloats<T, 3, 4>,
                               ArrConvToFloats<T, 4, 4>}),
   ...);
  return table;
}

template <class... T>
constexpr auto MakeTexCoord2Converters() {
  ConverterTable<float> table;
  ((table.Row(kGlTypeOf<T>) = {ArrConvToFloats<T, 1, 2>, ArrConvToFloats<T, 2, 2>}), ...);
  return table;
}

template <class... T>
constexpr auto MakeNormalConverters() {
  ConverterTable<float> table;
  ((table.Row(kGlTypeOf<T>) = {nullptr, nullptr, ArrConvNormal<T>}), ...);
  return table;
}

template <class... T>
constexpr auto MakeColorConverters() {
  ConverterTable<uint32_t> table;
  ((table.Row(kGlTypeOf<T>) = {nullptr, nullptr, ArrConvColor<T, 3>, ArrConvColor<T, 4>}), ...);
  return table;
}

constexpr auto kPositionConverters = MakePositionConverters<GLshort, GLint, GLfloat>();
constexpr auto kTexCoord2Converters = MakeTexCoord2Converters<GLshort, GLint, GLfloat>();
constexpr auto kNormalConverters = MakeNormalConverters<GLbyte, GLshort, GLint, GLfloat>();
constexpr auto kColorConverters = MakeColorConverters<GLbyte, GLubyte, GLshort, GLushort, GLint, GLuint, GLfloat>();

}  // namespace

ArrayConverter<float> PositionConverter(GLenum type, GLint size) { return kPositionConverters.Find(type, size); }
ArrayConverter<float> TexCoord2Converter(GLenum type, GLint size) { return kTexCoord2Converters.Find(type, size); }
ArrayConverter<float> NormalConverter(GLenum type) { return kNormalConverters.Find(type, 3); }
ArrayConverter<uint32_t> ColorConverter(GLenum type, GLint size) { return kColorConverters.Find(type, size); }

}  // namespace qm
