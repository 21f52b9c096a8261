// The choice of the reader, the steps and the writer that carry out a pixel operation.
#pragma once

#include "soft/pixel/span.h"

namespace qm {

enum class PixelOperation { kDrawPixels, kReadPixels, kCopyPixels, kFramebufferToTexture, kMemoryToMemory };

struct PixelOp {
  constexpr bool FromMemory() const {
    return operation == PixelOperation::kDrawPixels || operation == PixelOperation::kMemoryToMemory;
  }
  constexpr bool ToMemory() const {
    return operation != PixelOperation::kDrawPixels && operation != PixelOperation::kCopyPixels;
  }

  PixelOperation operation;
  bool transfer = true;
};

// Appends the steps of an operation to those that the span already has, and sets its reader and writer where the frame
// buffer takes part. The layouts of the ends in memory must be computed.
void SpanPickChain(GLContext& ctx, PixelSpan& span, PixelOp op);

}  // namespace qm
