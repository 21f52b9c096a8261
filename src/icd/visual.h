// A pixel format as the driver sees it.
#pragma once

#include <cstdint>

namespace qm {

struct VisualRecord {
  bool doubleBuffer;
  bool stereo;
  bool hasAccum;
  bool hasDepth;
  bool hasStencil;
  int redBits, greenBits, blueBits, alphaBits;
  uint32_t redMask, greenMask, blueMask, alphaMask;
  int colorBits;
  int accumRedBits, accumGreenBits, accumBlueBits, accumAlphaBits;
  int depthBits;  // the depth buffer's set-up replaces it with what it really provides
  int stencilBits;
  int auxBuffers;
  bool isBitmap;

  uint32_t StencilMax() const { return (1u << stencilBits) - 1; }
  // There is no colour-index mode; the index state is masked as if the red channel held the index.
  uint32_t IndexMax() const { return (1u << redBits) - 1; }
};

}  // namespace qm
