// Operations on single elements that the steps at both ends of a chain share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/vector.h"
#include "soft/pixel/span.h"

namespace qm {

// Limits values to [0, maximum]; not a number becomes 0.
inline void ClampRow(const void* in, void* out, size_t count, float maximum) {
  const auto* from = static_cast<const float*>(in);
  auto* to = static_cast<float*>(out);
  for (size_t i = 0; i < count; ++i) to[i] = Clamp(from[i], 0.0f, maximum);
}

template <size_t kElementBytes>
void CopySwapped(const uint8_t* from, uint8_t* to, size_t bytes) {
  for (size_t offset = 0; offset < bytes; offset += kElementBytes)
    std::reverse_copy(from + offset, from + offset + kElementBytes, to + offset);
}

// Copies pixels of an image between any addresses, reversing the bytes of each element if the image is swapped.
template <class Byte>
void CopyPixelGroups(const SpanImage<Byte>& image, const void* in, void* out, size_t pixels) {
  const auto* from = static_cast<const uint8_t*>(in);
  auto* to = static_cast<uint8_t*>(out);
  const size_t bytes = pixels * image.groupBytes;
  if (!image.swapBytes)
    std::memcpy(to, from, bytes);
  else if (image.elementBytes == 2)
    CopySwapped<2>(from, to, bytes);
  else
    CopySwapped<4>(from, to, bytes);
}

// Whether the elements of an image can be read or written in place as the host's own numbers.
template <class Byte>
bool IsPlain(const SpanImage<Byte>& image) {
  return !image.swapBytes && (reinterpret_cast<uintptr_t>(image.pointer) & (image.elementBytes - 1)) == 0;
}

// The bit of a GL_BITMAP row's byte `position / 8` that holds the pixel at `position`.
inline uint8_t BitMask(size_t position, bool lsbFirst) {
  return lsbFirst ? 0x01 << (position & 7) : 0x80 >> (position & 7);
}

}  // namespace qm
