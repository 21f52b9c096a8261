// A context's share of the hardware lock and of the brackets around every access to the chip or the buffers.
#pragma once

#include <cstdint>

#include "icd/buffer_object.h"

namespace qm {

struct GLContext;
struct SwBuffer;

// A buffer record as it was before the software hook pointed it elsewhere.
struct SavedRecord {
  SwBuffer* record = nullptr;
  uint8_t* base = nullptr;
  int32_t strideBytes = 0;
  int32_t originX = 0;
  int32_t originY = 0;
};

struct AccessState {
  // Chosen by the buffer picker and the hardware validation.
  bool (*beginRender)(GLContext&) = nullptr;
  bool (*endRender)(GLContext&) = nullptr;
  bool (*beginPixel)(GLContext&, BufferMask) = nullptr;
  bool (*endPixel)(GLContext&, BufferMask) = nullptr;
  bool (*lock)(GLContext&) = nullptr;
  BufferMask drawMask;        // the draw buffers with depth, and stencil while it is tested
  BufferMask copySourceMask;  // the draw buffers alone
  BufferMask readMask;

  BufferMask mappedBuffers;  // the buffers whose records hold good addresses; clear it to have them mapped again

  uint32_t nesting = 0;      // open access brackets
  uint32_t lockNesting = 0;  // open hardware locks
  bool held = false;         // a begin procedure has succeeded and its end has not run
  bool excluding = false;    // a ChipExclusion holds the surface bit
  BufferMask lockedSurfaces;

  uint32_t mappedGeneration = 0;  // DrawableCore::generation when the context last caught up with its drawable
  bool refreshPending = false;    // the hardware state was lost, or the drawable is another one
  bool recoveryBlocked = false;   // the caller could not survive a resize or a rebind of the buffers

  // What is taken off the viewport's offsets inside a bracket, and the offsets without it.
  float originCorrectionX = 0;
  float originCorrectionY = 0;
  float savedOffsetX = 0;
  float savedOffsetY = 0;

  uint32_t softwareNesting = 0;
  SavedRecord savedFront;
  SavedRecord savedBack;
  SavedRecord savedDepth;
};

}  // namespace qm
