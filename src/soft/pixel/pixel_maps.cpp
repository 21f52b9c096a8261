// glPixelMap and glGetPixelMap.
#include <bit>
#include <limits>

#include "base/conversions.h"
#include "base/rounding.h"
#include "core/command.h"
#include "core/memory.h"

namespace qm {
namespace {

bool IsMap(GLenum name) { return IsInRange(name, GL_PIXEL_MAP_I_TO_I, GL_PIXEL_MAP_A_TO_A); }
// This and MapsToIndex rest on the order of the GL enum values and test one end only, so they mean
// something only for a name that IsMap has accepted.
bool MapsFromIndex(GLenum name) { return name <= GL_PIXEL_MAP_I_TO_A; }
bool MapsToIndex(GLenum name) { return name <= GL_PIXEL_MAP_S_TO_S; }

int32_t ToIndex(GLfloat value) { return RoundHalfAway(value); }
int32_t ToIndex(GLuint value) { return static_cast<int32_t>(value); }
int32_t ToIndex(GLushort value) { return value; }

float ToColor(GLfloat value) { return Clamp(value, 0.0f, 1.0f); }
// The conversion to float rounds the largest GLuint up to 2^32, so it comes out as exactly 1.
float ToColor(GLuint value) { return static_cast<float>(value) * kOneOver2To32; }
float ToColor(GLushort value) { return value * kOneOver65535; }

template <class Value>
Value FromColor(float color) {
  if constexpr (std::is_floating_point_v<Value>) {
    return color;
  } else {
    constexpr int64_t kLargest = std::numeric_limits<Value>::max();
    constexpr double kScale = sizeof(Value) == sizeof(GLuint) ? 0x1p32 : kLargest;
    // Adding 0.5 before truncation rounds to nearest: 0.5 as GLushort is 32767.5 + 0.5 = 32768.
    // For GLuint a colour of 1 gives 2^32, one more than the type holds, and Min brings it back to
    // 4294967295.
    return static_cast<Value>(Min(TruncToInt64(color * kScale + 0.5), kLargest));
  }
}

// The default: one entry of 0.
void PixMapReset(GLContext& ctx, GLenum name) { ctx.pixel.maps[name - GL_PIXEL_MAP_I_TO_I] = {}; }

template <class Value>
void SetPixelMap(GLenum name, GLsizei size, const Value* values) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (!IsMap(name)) return StateSetError(GL_INVALID_ENUM);
  // Zero has no single bit set, so an empty map is refused here when the source is an index. For
  // the component maps it passes and resets the map below.
  if (size < 0 || (MapsFromIndex(name) && !std::has_single_bit(static_cast<uint32_t>(size))))
    return StateSetError(GL_INVALID_VALUE);
  if (size == 0) return PixMapReset(ctx, name);

  // The new map is filled apart and moved in at the end, so a failed allocation leaves the old one
  // in force.
  PixelMap map{size, AllocateArray<PixelMap::Entry>(ctx, size)};
  if (!map.table) return StateSetError(GL_OUT_OF_MEMORY);
  for (GLsizei i = 0; i < size; ++i) {
    // The name decides which member of the union is written, and GetPixelMap must choose by the
    // same test when it reads the entry.
    if (MapsToIndex(name))
      map.table[i].index = ToIndex(values[i]);
    else
      map.table[i].color = ToColor(values[i]);
  }
  ctx.pixel.maps[name - GL_PIXEL_MAP_I_TO_I] = std::move(map);
}

template <class Value>
void GetPixelMap(GLenum name, Value* values) {
  const GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (!IsMap(name)) return StateSetError(GL_INVALID_ENUM);
  const PixelMap& map = ctx.pixel.Map(name);
  for (int32_t i = 0; i < map.size; ++i) {
    const PixelMap::Entry entry = map.Entries()[i];
    // Indices are cast without scaling, so the GLushort form keeps the low 16 bits; colours are
    // scaled to the full range of the integer types.
    values[i] = MapsToIndex(name) ? static_cast<Value>(entry.index) : FromColor<Value>(entry.color);
  }
}

}  // namespace

void GLAPIENTRY glPixelMapfv(GLenum map, GLsizei size, const GLfloat* values) { SetPixelMap(map, size, values); }
void GLAPIENTRY glPixelMapuiv(GLenum map, GLsizei size, const GLuint* values) { SetPixelMap(map, size, values); }
void GLAPIENTRY glPixelMapusv(GLenum map, GLsizei size, const GLushort* values) { SetPixelMap(map, size, values); }

void GLAPIENTRY glGetPixelMapfv(GLenum map, GLfloat* values) { GetPixelMap(map, values); }
void GLAPIENTRY glGetPixelMapuiv(GLenum map, GLuint* values) { GetPixelMap(map, values); }
void GLAPIENTRY glGetPixelMapusv(GLenum map, GLushort* values) { GetPixelMap(map, values); }

}  // namespace qm
