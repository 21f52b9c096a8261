/*
 * Fills rectangles of 16-bit or 32-bit pixels with one value. Both entry points go through
 * FillRect, which splits the rectangle into runs of adjacent pixels for FillRun.
 */
#include "soft/pixel/fill.h"

#include <cstring>

namespace qm {
namespace {

template <class Pixel>
void FillRun(uint8_t* out, size_t pixels, Pixel value) {
  constexpr size_t kBlockBytes = 32;
  // Multiplying by this repeats the pixel across 64 bits: for 16 bits it is 0x0001000100010001,
  // which turns 0x1234 into 0x1234123412341234.
  constexpr uint64_t kRepeat = UINT64_MAX / static_cast<Pixel>(-1);
  const uint64_t pattern = value * kRepeat;
  const uint8_t* const end = out + pixels * sizeof(Pixel);

  // Single pixels lead up to an eight-byte boundary. From an odd address none is ever reached, and
  // this loop fills the whole run.
  for (; out != end && reinterpret_cast<uintptr_t>(out) % sizeof pattern != 0; out += sizeof value)
    std::memcpy(out, &value, sizeof value);
  for (; static_cast<size_t>(end - out) >= kBlockBytes; out += kBlockBytes)
    for (size_t offset = 0; offset < kBlockBytes; offset += sizeof pattern)
      std::memcpy(out + offset, &pattern, sizeof pattern);
  for (; out != end; out += sizeof value) std::memcpy(out, &value, sizeof value);
}

template <class Pixel>
void FillRect(void* destination, int32_t pixelsPerRow, int32_t rows, ptrdiff_t rowSkipBytes, Pixel value) {
  if (pixelsPerRow <= 0 || rows <= 0) return;
  auto* const out = static_cast<uint8_t*>(destination);
  // Without gaps the rows form one run, so only its two ends need single pixels.
  if (rowSkipBytes == 0) return FillRun(out, static_cast<size_t>(pixelsPerRow) * rows, value);
  const ptrdiff_t stride = pixelsPerRow * static_cast<ptrdiff_t>(sizeof(Pixel)) + rowSkipBytes;
  for (int32_t row = 0; row < rows; ++row) FillRun(out + row * stride, pixelsPerRow, value);
}

}  // namespace

void SwFillRect16(void* destination, int32_t pixelsPerRow, int32_t rows, ptrdiff_t rowSkipBytes, uint16_t value) {
  FillRect(destination, pixelsPerRow, rows, rowSkipBytes, value);
}

void SwFillRect32(void* destination, int32_t pixelsPerRow, int32_t rows, ptrdiff_t rowSkipBytes, uint32_t value) {
  FillRect(destination, pixelsPerRow, rows, rowSkipBytes, value);
}

}  // namespace qm
