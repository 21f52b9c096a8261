// The fetches and stores of a colour buffer. Each works on a run of pixels in one row, which may be a single pixel.
#include "soft/buffer/color_store.h"

#include <algorithm>

#include "core/context.h"
#include "soft/buffer/buffer_set.h"
#include "soft/fragment/fragment.h"
#include "soft/raster/span_walk.h"

namespace qm {
namespace {

// The colours are borrowed, not copied: `colors` must outlive the run. Part() moves `x` and
// `colors` together, so that each pixel keeps its own colour.
struct Run {
  int32_t x, y, count;
  const Float4* colors;

  Run Part(int32_t first, int32_t length) const { return {x + first, y, length, colors + first}; }
};

// The low four bits of a logic operation's enumerant are its truth table.
uint32_t ApplyLogicOp(GLenum op, uint32_t source, uint32_t destination) {
  // GL_COPY ends in 3, so terms 0 and 1 join to give the source; GL_XOR ends in 6, which picks
  // terms 1 and 2, the bits where the two differ.
  const auto term = [op](int bit, uint32_t bits) { return (op >> bit & 1) != 0 ? bits : 0; };
  return term(0, source & destination) | term(1, source & ~destination) | term(2, ~source & destination) |
         term(3, ~source & ~destination);
}

template <class Pixel>
void WriteRun(const ColorBuffer& buffer, const Run& run, bool dither, GLenum logicOp) {
  const PixelLayout<Pixel> layout(buffer);
  const DitherRowOffsets& offsets = DitherRow(dither && sizeof(Pixel) == 2, run.y);
  const auto [x, y, count, colors] = run;
  Pixel* pixels = buffer.Address<Pixel>(x, y);
  // Whole pixels can be written without reading the old ones when nothing is kept and the
  // operation ignores the destination.
  if (logicOp == GL_COPY && buffer.keepMask == 0)
    return layout.template PackRun<Halves::kUp>(pixels, colors, count, offsets, x);
  for (int32_t i = 0; i < count; ++i) {
    // The dither offset follows the pixel's x and not its place in the run, so cutting a run into
    // parts leaves the pattern unbroken.
    const Pixel source = layout.template Pack<Halves::kUp>(colors[i], offsets[(x + i) & 3]);
    const uint32_t result = ApplyLogicOp(logicOp, source, pixels[i]);
    // With only red writable in 5-6-5, an old pixel 0x1234 and a result of 0xFFFF give 0x0234 |
    // 0xF800 = 0xFA34. Bits in neither mask become 0.
    pixels[i] = static_cast<Pixel>((pixels[i] & buffer.keepMask) | (result & buffer.writeMask));
  }
}

template <class Pixel>
void BlendRun(const GLContext& ctx, const ColorBuffer& buffer, const Run& run) {
  // Bounds the arrays on the stack: a run of 70 pixels is blended as 32, 32 and 6.
  constexpr int32_t kChunk = 32;
  const PixelLayout<Pixel> layout(buffer);
  Float4 source[kChunk], destination[kChunk];
  for (int32_t first = 0; first < run.count; first += kChunk) {
    const int32_t count = Min(run.count - first, kChunk);
    const Pixel* pixels = buffer.Address<Pixel>(run.x + first, run.y);
    // Works on a limited copy, because the blend routine changes its source in place and the run's
    // colours are read-only.
    for (int32_t i = 0; i < count; ++i) source[i] = layout.Limit(run.colors[first + i]);
    if (ctx.buffers.blendReadsDestination) {
      for (int32_t i = 0; i < count; ++i) destination[i] = layout.Unpack(pixels[i]);
    } else {
      // The blend routine is handed the destination array in either case, so it gets zeros and not
      // uninitialised values.
      std::fill_n(destination, count, Float4(0.0f));
    }
    ctx.buffers.blendCoreProc(ctx, source, destination, count);
    WriteRun<Pixel>(buffer, {run.x + first, run.y, count, source}, ctx.derivedFlags.Has(Derived::kDither), GL_COPY);
  }
}

template <class Pixel>
void StoreRun(const GLContext& ctx, const ColorBuffer& buffer, const Run& run) {
  // Blending is tested first, so a logic operation has no effect while both flags are set.
  if (ctx.derivedFlags.Has(Derived::kBlend)) return BlendRun<Pixel>(ctx, buffer, run);
  const GLenum logicOp = ctx.derivedFlags.Has(Derived::kLogicOp) ? ctx.fragment.logicOp : GL_COPY;
  WriteRun<Pixel>(buffer, run, ctx.derivedFlags.Has(Derived::kDither), logicOp);
}

// Unlike the general store, this one rounds halves to even.
void StoreRunPlain16(const GLContext& ctx, const ColorBuffer& buffer, const Run& run) {
  const PixelLayout<uint16_t> layout(buffer);
  const DitherRowOffsets& offsets = DitherRow(ctx.derivedFlags.Has(Derived::kDither), run.y);
  const auto [x, y, count, colors] = run;
  // Overwrites whole pixels without a look at `keepMask`, blending or logic operation, so it is
  // valid only where ColorBufIsPlain16 holds.
  layout.PackRun<Halves::kToEven>(buffer.Address<uint16_t>(x, y), colors, count, offsets, x);
}

using RunStore = void (*)(const GLContext&, const ColorBuffer&, const Run&);

// Hands on the parts of a run that are within reach and belong to the window.
template <RunStore kStore>
void StoreOwned(const GLContext& ctx, const ColorBuffer& buffer, Run run) {
  // A run of 10 pixels from x = -3, in a buffer whose reach starts at 0, leaves x from 0 to 6.
  // Part(3, 7) then starts at the fourth colour. Clipping comes first because Address() requires
  // pixels within reach.
  const Rect inside = buffer.Reach().Intersection({run.x, run.y, run.x + run.count, run.y + 1});
  if (inside.IsEmpty()) return;
  run = run.Part(inside.left - run.x, inside.Width());
  if (!ctx.derivedFlags.Has(Derived::kOwnershipTest)) return kStore(ctx, buffer, run);

  for (int32_t first = 0; first < run.count; first += kPixelsPerMaskWord) {
    // Ownership is gathered into a mask word first, so that each unbroken visible stretch goes to
    // the store as one run.
    const uint32_t owned = KeepPixels(FirstPixels(run.count - first),
                                      [&](int32_t i) { return SwOwnershipTest(ctx, run.x + first + i, run.y); });
    ForEachRun(owned, [&](int32_t at, int32_t count) { kStore(ctx, buffer, run.Part(first + at, count)); });
  }
}

template <class Pixel>
void ColorBufStore(GLContext& ctx, ColorBuffer& buffer, const Fragment& fragment) {
  // StoreRun does no clipping of its own, so reach and ownership have to be settled here for the
  // single pixel.
  if (!buffer.Reach().Contains(fragment.x, fragment.y)) return;
  if (ctx.derivedFlags.Has(Derived::kOwnershipTest) && !SwOwnershipTest(ctx, fragment.x, fragment.y)) return;
  const Float4 color(fragment.color);
  StoreRun<Pixel>(ctx, buffer, {fragment.x, fragment.y, 1, &color});
}

template <class Pixel>
void ColorBufStoreRow(const GLContext& ctx, const ColorBuffer& buffer, int32_t x, int32_t y, const Float4* colors,
                      int32_t count) {
  StoreOwned<StoreRun<Pixel>>(ctx, buffer, {x, y, count, colors});
}

template <RunStore kStore>
bool ColorBufStoreSpan(GLContext& ctx) {
  const SwSpanState& span = ctx.raster.span;
  StoreOwned<kStore>(ctx, *span.colorBuffer, {span.x, span.y, span.length, span.colors.data()});
  return false;
}

template <RunStore kStore>
bool ColorBufStoreSpanMasked(GLContext& ctx) {
  const SwSpanState& span = ctx.raster.span;
  const Run whole{span.x, span.y, span.length, span.colors.data()};
  // Pixels that earlier tests have removed are left out, and each surviving stretch is clipped on
  // its own.
  ForEachLiveRun(span, [&](int32_t first, int32_t count) {
    StoreOwned<kStore>(ctx, *span.colorBuffer, whole.Part(first, count));
  });
  return false;
}

Color Black(const ColorBuffer& buffer) { return {0, 0, 0, buffer.maxFloat.a}; }

template <class Pixel>
void ColorBufFetchSpan(const ColorBuffer& buffer, int32_t x, int32_t y, Color* out, int32_t count) {
  const Rect inside = buffer.Reach().Intersection(Rect::FromSize(x, y, count, 1));
  // Blacks out the whole output if any part is out of reach, and the reachable part is then
  // overwritten. For x = -2, a count of 5 and a reach from 0, the first two entries stay black and
  // three are fetched.
  if (inside.Width() != count) std::fill_n(out, count, Black(buffer));
  if (inside.IsEmpty()) return;

  const PixelLayout<Pixel> layout(buffer);
  const Pixel* pixels = buffer.Address<Pixel>(inside.left, y);
  out += inside.left - x;
  for (int32_t i = 0; i < inside.Width(); ++i) out[i] = layout.Unpack(pixels[i]).ToColor();
}

template <class Pixel>
void InstallProcs(ColorBuffer& buffer) {
  buffer.storePixel = ColorBufStore<Pixel>;
  buffer.storeRow = ColorBufStoreRow<Pixel>;
  buffer.storeSpan = ColorBufStoreSpan<StoreRun<Pixel>>;
  buffer.storeSpanMasked = ColorBufStoreSpanMasked<StoreRun<Pixel>>;
  buffer.fetchSpan = ColorBufFetchSpan<Pixel>;
}

void ColorBufFetchNothing(const ColorBuffer& buffer, int32_t, int32_t, Color* out, int32_t count) {
  std::fill_n(out, count, Black(buffer));
}

bool ColorBufStoreNothing(GLContext&) { return false; }

}  // namespace

bool ColorBufIsPlain16(const GLContext& ctx, const ColorBuffer& buffer) {
  return buffer.bytesPerPixel == 2 && buffer.keepMask == 0 &&
         !ctx.derivedFlags.Any(Derived::kBlend | Derived::kLogicOp);
}

// The order matters: the general procedures go in first, the plain 16-bit span store replaces one
// of them, and the no-ops override both. This has to run again when the masks or the flags change.
void ColorBufPickStores(const GLContext& ctx, ColorBuffer& buffer) {
  switch (buffer.bytesPerPixel) {
    case 2: InstallProcs<uint16_t>(buffer); break;
    case 4: InstallProcs<uint32_t>(buffer); break;
    // Other pixel sizes, such as 3 bytes, get no stores here; the test on `fetchSpan` below gives
    // them the no-ops.
    default: buffer.fetchSpan = ColorBufFetchNothing; break;
  }
  // The masked span store stays the general one, which rounds halves up.
  if (ColorBufIsPlain16(ctx, buffer)) buffer.storeSpan = ColorBufStoreSpan<StoreRunPlain16>;
  // A buffer with an empty write mask keeps its real fetch, so it can still be read.
  if (buffer.writeMask == 0 || buffer.fetchSpan == ColorBufFetchNothing) {
    buffer.storePixel = NopRoutine;
    buffer.storeRow = NopRoutine;
    buffer.storeSpan = buffer.storeSpanMasked = ColorBufStoreNothing;
  }
}

// Tests no ownership, so the caller must already have cut `rect` to the visible parts. WriteRun
// still applies the buffer's write masks, and GL_COPY keeps blending and logic operations out.
void ColorBufClearByPixel(const GLContext& ctx, const ColorBuffer& buffer, const Rect& rect, const Color& color) {
  if (buffer.bytesPerPixel != 2 && buffer.bytesPerPixel != 4) return;
  const auto write = buffer.bytesPerPixel == 2 ? WriteRun<uint16_t> : WriteRun<uint32_t>;
  constexpr int32_t kChunk = 32;
  Float4 colors[kChunk];
  // One block of equal colours serves each chunk, as the dither takes its position from `x` and
  // `y`.
  std::fill_n(colors, kChunk, Float4(color));

  const Rect inside = rect.Intersection(buffer.Reach());
  for (int32_t y = inside.top; y < inside.bottom; ++y) {
    for (int32_t x = inside.left; x < inside.right; x += kChunk) {
      // A row of 70 pixels is written as 32, 32 and 6, so the reads never pass the end of
      // `colors`.
      write(buffer, {x, y, Min(inside.right - x, kChunk), colors}, ctx.enables.Has(Enable::kDither), GL_COPY);
    }
  }
}

}  // namespace qm
