// Scenes made from a seed, which can be handed to the driver in several ways.
#pragma once

#include <cstdint>

enum class Submission { kImmediate, kList, kDrawArrays, kDrawElements, kLockedElements };

enum class Repertoire {
  kEverything,
  // Without what the chip and the software rasterizer do differently by design:
  //  - Points and lines, which the chip draws as quads.
  //  - Quads and polygons, which the two split along different diagonals.
  //  - Perspective triangles that cross a side plane. The chip gets them whole, and clipping shifts their colours.
  //  - Compressed textures, whose colours software widens without repeating their top bits.
  //  - A sum on the first texture unit, which only the chip clamps before the second.
  //  - Fog, which software applies to the vertex colours, before texturing.
  //  - Mipmaps and mixed filters, for each has its own level of detail; and nearest texels, whose edges move with it.
  kCommonGround,
};

// Clears the window and draws. It expects default state, but for dithering and the stipples, and restores it.
void DrawRandomScene(uint32_t seed, Repertoire repertoire, Submission submission = Submission::kImmediate);
