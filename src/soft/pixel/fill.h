// Fills of a rectangle of pixels with one value.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm {

// `rowSkipBytes` leads from the end of one row's pixels to the start of the next. An empty rectangle writes nothing.
void SwFillRect16(void* destination, int32_t pixelsPerRow, int32_t rows, ptrdiff_t rowSkipBytes, uint16_t value);
void SwFillRect32(void* destination, int32_t pixelsPerRow, int32_t rows, ptrdiff_t rowSkipBytes, uint32_t value);

}  // namespace qm
