#include "soft/pixel/span_chain.h"

#include "core/context.h"
#include "soft/pixel/color_layout.h"
#include "soft/pixel/destination_steps.h"
#include "soft/pixel/elements.h"
#include "soft/pixel/frame_read.h"
#include "soft/pixel/frame_write.h"
#include "soft/pixel/image.h"
#include "soft/pixel/source_steps.h"
#include "soft/pixel/transfer_steps.h"

namespace qm {
namespace {

// What the two ends of a chain have to agree on.
struct ChainPlan {
  bool transfer;       // the pixel transfer changes this data
  bool convertFormat;  // the row passes through RGBA
  bool clampSrc;       // the source can lie outside [0, 1] and no transfer step will limit it
};

bool NeedsTransfer(const TransferNeeded& needed, GLenum format) {
  switch (format) {
    case GL_COLOR_INDEX: return true;
    case GL_STENCIL_INDEX: return needed.stencil;
    case GL_DEPTH_COMPONENT: return needed.depth;
    case GL_INTENSITY: return false;
    default: return needed.color;
  }
}

// Luminance travels in red, so these pairs of formats hold the same components.
GLenum StoredForm(GLenum format) {
  return format == GL_LUMINANCE ? GL_RED : format == GL_LUMINANCE_ALPHA ? kFormatRedAlpha : format;
}

bool IsSigned(GLenum type) { return type == GL_BYTE || type == GL_SHORT || type == GL_INT || type == GL_FLOAT; }

ChainPlan PlanChain(const GLContext& ctx, const PixelSpan& span, PixelOp op) {
  const GLenum format = span.src.format;
  const bool transfer = op.transfer && NeedsTransfer(ctx.pixel.transferNeeded, format);
  const bool sameComponents =
      op.operation == PixelOperation::kMemoryToMemory && StoredForm(format) == StoredForm(span.dst.format);
  return {.transfer = transfer,
          .convertFormat = transfer || !sameComponents,
          .clampSrc = op.FromMemory() && IsSigned(span.src.type) && !PixIsIndexFormat(format) && !transfer};
}

void AppendIfAny(PixelSpan& span, SpanStep step) {
  if (step) span.Append(step);
}

// The conversion steps count the fields of a packed type as components.
template <class Byte>
void CountPackedFields(SpanImage<Byte>& image) {
  if (const int fields = PackedLayoutOf(image.type).components) image.components = fields;
}

// Conversions of unsigned bytes that need no floats. True when the chain is complete.
bool PickByteShortcut(PixelSpan& span, const ChainPlan& plan) {
  if (span.src.type != GL_UNSIGNED_BYTE || plan.transfer || !IsPlain(span.dst)) return false;
  if (span.dst.type == GL_UNSIGNED_BYTE && !plan.convertFormat) return true;
  const SpanStep shortcut = SpanPickTexelShortcut(span);
  AppendIfAny(span, shortcut);
  return shortcut != nullptr;
}

void AppendSourceCopy(PixelSpan& span) {
  if (span.src.type == GL_BITMAP) return;
  if (span.columns.Shrinks())
    span.Append(SpanSkipGroup);
  else if (!IsPlain(span.src))
    span.Append(SpanAlign);
}

void AppendDestinationCopy(PixelSpan& span) {
  if (!IsPlain(span.dst)) span.Append(SpanAlignDst);
}

SpanStep PickTransfer(GLenum format) {
  switch (format) {
    case GL_COLOR_INDEX: return SpanTransferIndex;
    case GL_STENCIL_INDEX: return SpanTransferStencil;
    case GL_DEPTH_COMPONENT: return SpanTransferDepth;
    default: return SpanPickTransferColor(format);
  }
}

void PickMemorySource(PixelSpan& span, const ChainPlan& plan) {
  const GLenum format = span.src.format;
  const GLenum type = span.src.type;
  AppendSourceCopy(span);
  CountPackedFields(span.src);
  if (type == GL_BITMAP)
    span.Append(span.columns.Shrinks() ? SpanUnpackBitmapSkip : SpanUnpackBitmap);
  else
    AppendIfAny(span, PixIsIndexFormat(format) ? SpanPickToFloatRaw(type) : SpanPickToFloat(type));
  if (plan.clampSrc) span.Append(SpanClamp01);

  // Indices have no other way to become colours than through their maps.
  if (plan.convertFormat)
    AppendIfAny(span, plan.transfer || format == GL_COLOR_INDEX ? PickTransfer(format) : SpanPickExpand(format));
}

void PickFramebufferSource(PixelSpan& span, const ChainPlan& plan) {
  span.reader = SpanPickReader(span.src.format, span.columns.Shrinks());
  if (!plan.transfer) return;
  // The colour transfer starts from [0, 1].
  if (span.src.format == GL_RGBA) span.Append(SpanScaleRgbaByFactors);
  span.Append(PickTransfer(span.src.format));
}

void PickMemoryDestination(PixelSpan& span, const ChainPlan& plan, PixelOp op) {
  const GLenum format = span.dst.format;
  const GLenum type = span.dst.type;
  CountPackedFields(span.dst);
  if (plan.convertFormat) AppendIfAny(span, SpanPickExtract(format, op.operation == PixelOperation::kReadPixels));
  if (plan.clampSrc && op.transfer) span.Append(span.src.type == GL_FLOAT ? SpanClamp01Dst : SpanClampNonNeg);
  AppendIfAny(span, PixIsIndexFormat(format) ? SpanPickFromFloatRaw(type) : SpanPickFromFloat(type));
  AppendDestinationCopy(span);
}

// Writers that take the image's own elements. True when the chain is complete.
bool PickDirectWriter(GLContext& ctx, PixelSpan& span, const ChainPlan& plan) {
  span.writer = SpanPickDirectWriter(ctx, span, plan.transfer);
  if (span.writer) AppendSourceCopy(span);
  return span.writer != nullptr;
}

// Readers that deliver the image's own elements. True when the chain is complete.
bool PickDirectReader(GLContext& ctx, PixelSpan& span, const ChainPlan& plan) {
  span.reader = plan.transfer ? nullptr : SpanPickDirectReader(ctx, span);
  if (span.reader) AppendDestinationCopy(span);
  return span.reader != nullptr;
}

bool PickShortChain(GLContext& ctx, PixelSpan& span, const ChainPlan& plan, PixelOp op) {
  if (op.FromMemory()) return op.ToMemory() ? PickByteShortcut(span, plan) : PickDirectWriter(ctx, span, plan);
  return op.ToMemory() && PickDirectReader(ctx, span, plan);
}

}  // namespace

void SpanPickChain(GLContext& ctx, PixelSpan& span, PixelOp op) {
  const ChainPlan plan = PlanChain(ctx, span, op);
  if (PickShortChain(ctx, span, plan, op)) return;

  if (op.FromMemory())
    PickMemorySource(span, plan);
  else
    PickFramebufferSource(span, plan);

  if (op.ToMemory())
    PickMemoryDestination(span, plan, op);
  else
    span.writer = SpanPickFloatWriter(span.src.format, span.columns.Magnifies());
}

}  // namespace qm
