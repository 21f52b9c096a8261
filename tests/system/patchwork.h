// A picture of plain patches, each of which reaches the screen through another part of the driver. Whatever was lost on
// the way, or earlier when its lists, textures and maps were loaded, shows as a patch of the wrong colour.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "sim/image.h"

namespace patchwork {

// The smallest window that holds it.
inline constexpr int kWidth = 16, kHeight = 16;

// Something that the picture needs. Loading it again does no harm.
struct Supply {
  const char* name;
  void (*load)();
};

// What contexts can share, and what each needs for itself.
std::span<const Supply> SharedSupplies();
std::span<const Supply> OwnSupplies();

// Changes a texture and a palette in place, so that their patches take this colour. They start out white.
void Dye(uint32_t color);

// Fills the draw buffer, and reads from the read buffer, which has to be the same.
void Draw();

testing::AssertionResult Shows(const sim::Image& image, uint32_t dye);

}  // namespace patchwork
