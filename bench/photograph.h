// A picture with the statistics of a photograph: smooth shading, some sharp edges, and grain everywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "api/gl_types.h"
#include "sim/image.h"

namespace bench {

// The pixel as 0xRRGGBB.
uint32_t PhotographAt(int x, int y);

// Its lower left corner as GL_RGB (3 components) or opaque GL_RGBA (4) bytes.
std::vector<GLubyte> PhotographBytes(int width, int height, int components);

// The mean difference, for each channel, between that corner and the same one of `image`.
double PhotographError(const sim::Image& image, int width, int height);

}  // namespace bench
