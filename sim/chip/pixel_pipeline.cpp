/*
 * Takes one fragment at a time from shading to memory. The constructor opens windows onto the
 * colour and depth surfaces that the registers call for. Process shades the fragment, applies the
 * alpha test, then stencil and depth, and blends into the colour surface last. A fragment that
 * fails the alpha test touches neither surface, while one that fails stencil or depth can still
 * change the stencil. The windows stay as they were built but other registers are read for each
 * fragment, so a change in between would mix old state with new.
 */
#include "sim/chip/pixel_pipeline.h"

#include <algorithm>
#include <cmath>

#include "sim/chip/fault.h"
#include "wire/aperture.h"

namespace sim {
namespace {

using qm::BitField;
using qm::BlendCode;
using qm::CompareCode;
using qm::StencilOpCode;

// Each field is its lowest bit and its width: red is five bits from bit 11.
constexpr BitField kRed565{11, 5}, kGreen565{5, 6}, kBlue565{0, 5};
constexpr BitField kAlpha8888{24, 8}, kRed8888{16, 8}, kGreen8888{8, 8}, kBlue8888{0, 8};
constexpr BitField kDepth16{0, 16}, kDepth24{0, 24}, kStencilByte{24, 8};

// Each number from 0 to 15 occurs once, so the offsets made from them in WriteColor are evenly
// spread.
constexpr int kOrderedDither[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

bool Compare(CompareCode code, uint32_t incoming, uint32_t held) {
  const CompareCode outcome = incoming < held    ? CompareCode::kLess
                              : incoming == held ? CompareCode::kEqual
                                                 : CompareCode::kGreater;
  // The code is a mask of outcomes: one with the bits of kLess and kEqual passes on less or equal,
  // and one with no bits never passes.
  return (static_cast<unsigned>(code) & static_cast<unsigned>(outcome)) != 0;
}

// The result may leave the byte, as in 255 + 1 or 0 - 1. UpdateStencil shifts it to the top of the
// word, where the excess drops out, so the wrapping operations give 0 and 255.
uint32_t ApplyStencilOp(StencilOpCode operation, uint32_t value, uint32_t reference) {
  switch (operation) {
    case StencilOpCode::kKeep: return value;
    case StencilOpCode::kZero: return 0;
    case StencilOpCode::kReplace: return reference;
    case StencilOpCode::kIncr: return std::min(value + 1, kStencilByte.Max());
    // Raising 0 to 1 before the subtraction keeps an unsigned 0 from wrapping.
    case StencilOpCode::kDecr: return std::max(value, 1u) - 1;
    case StencilOpCode::kInvert: return ~value;
    case StencilOpCode::kIncrWrap: return value + 1;
    case StencilOpCode::kDecrWrap: break;
  }
  return value - 1;
}

// The other colour is that of the opposite side: Blend passes the destination for the source's
// factor and the source for the destination's.
Shade BlendFactor(BlendCode code, Shade other, float sourceAlpha, float destinationAlpha) {
  switch (code) {
    case BlendCode::kZero: return Shade::All(0);
    case BlendCode::kOne: return Shade::All(1);
    case BlendCode::kOtherColor: return other;
    case BlendCode::kOneMinusOtherColor: return other.Inverted();
    case BlendCode::kSrcAlpha: return Shade::All(sourceAlpha);
    case BlendCode::kOneMinusSrcAlpha: return Shade::All(1 - sourceAlpha);
    case BlendCode::kDstAlpha: return Shade::All(destinationAlpha);
    case BlendCode::kOneMinusDstAlpha: break;
  }
  return Shade::All(1 - destinationAlpha);
}

// The depth is scaled in single precision and then cut off.
uint32_t QuantizeDepth(BitField field, float z) {
  // Volatile makes the compiler store the product as a float, where it might otherwise keep more
  // precision and cut off to a different integer. At 16 bits a depth of 0.5 scales to 32767.5 and
  // gives 32767.
  const volatile float scaled = z * static_cast<float>(field.Max());
  return static_cast<uint32_t>(scaled);
}

float Unpack(BitField field, uint32_t pixel) { return field.Get<float>(pixel) / static_cast<float>(field.Max()); }

uint32_t Quantize(BitField field, float channel, float offset) {
  // The offset decides the rounding. In five bits, a channel of 0.5 is 15.5: an offset of 0.5
  // gives 16, one of 1/32 gives 15. Offsets stay below 1, so a full channel cannot pass the
  // maximum.
  return static_cast<uint32_t>(channel * static_cast<float>(field.Max()) + offset);
}

}  // namespace

PixelPipeline::PixelPipeline(const RegisterFile& registers, ChipBus& bus)
    : registers_(registers), textures_(registers, bus) {
  // Without colour writes the buffer's address is not looked up, so it may hold anything.
  if (registers.Get(qm::kColorWrites)) {
    color_.emplace(bus, "colour", registers.Get(qm::kColorBufferTile) * qm::kTileBytes,
                   registers.Get(qm::kColorBufferPitch) * qm::kTileRowBytes,
                   registers.Get<bool>(qm::kColorBuffer32Bit));
  }
  // Depth writes need the surface even with the depth test off.
  if (registers.Get(qm::kDepthTestEnable) || registers.Get(qm::kDepthWrites) || registers.Get(qm::kStencilEnable)) {
    depth_.emplace(bus, "depth", registers.Get(qm::kDepthBufferTile) * qm::kTileBytes,
                   registers.Get(qm::kDepthBufferPitch) * qm::kTileRowBytes,
                   registers.Get<bool>(qm::kDepthBuffer32Bit));
    // The stencil is the top byte of a 32-bit depth word. Checking here lets the code for each
    // fragment rely on that layout.
    if (registers.Get(qm::kStencilEnable) && !depth_->Is32Bit())
      throw ChipFault("a 16-bit depth surface has no stencil");
  }
}

void PixelPipeline::Process(const ChipFragment& fragment) const {
  const Shade color = ShadeFragment(fragment);
  if (!PassesAlphaTest(color.a)) return;
  if (depth_ && !PassesStencilAndDepth(fragment)) return;
  if (color_) WriteColor(fragment.x, fragment.y, color);
}

Shade PixelPipeline::ShadeFragment(const ChipFragment& fragment) const {
  Shade color = IsTextured() ? textures_.Apply(fragment.color, fragment.footprints) : fragment.color;
  // Specular comes after the textures, so they do not tint it. Its alpha is a fog factor and must
  // not add to the fragment's own.
  if (registers_.Get(qm::kAddSpecular)) color = (color + fragment.specular.WithAlpha(0)).Clamped();
  if (!registers_.Get(qm::kFogEnable)) return color;
  const float factor = registers_.Get(qm::kVertexFogEnable) ? fragment.specular.a : TableFogFactor(fragment.z);
  // A factor of 1 leaves the colour alone and 0 gives pure fog. Alpha is put back, so the alpha
  // test and blending see it unfogged.
  return Mix(Shade::FromArgb(registers_.Get(qm::kFogColor)), color, factor).WithAlpha(color.a);
}

float PixelPipeline::TableFogFactor(float z) const {
  const int shift = registers_.Get<int>(qm::kFogTableShift);
  // The table covers only the far end of the depth range. With a shift of 2 and narrow 0 it starts
  // at 0.75, and a z of 0.875 falls on its middle. With narrow 1 it starts at 0.5 and is used up
  // at 0.75.
  const double base = 1 - std::ldexp(1.0, registers_.Get<int>(qm::kFogTableNarrow) - shift);
  const double position = std::ldexp(z - base, shift) * qm::kFogTableEntries;
  // Nearer than the table's start there is no fog.
  if (position < 0) return 1;

  const auto entry = [this](unsigned index) {
    // Interpolation asks for the entry after the current one, so the last entry has to stand in
    // for those past the end.
    index = std::min(index, qm::kFogTableEntries - 1);
    // Four entries share a register, lowest byte first: entry 6 is bits 16 to 23 of the second
    // register.
    return Unpack({index % 4 * 8, 8}, registers_.Get(qm::RegAfter(qm::RegFogTable, index / 4)));
  };
  const auto index = static_cast<unsigned>(position);
  return std::lerp(entry(index), entry(index + 1), static_cast<float>(position - index));
}

bool PixelPipeline::PassesAlphaTest(float alpha) const {
  // Alpha is rounded to eight bits before the comparison, so 0.5 counts as 128.
  return !registers_.Get(qm::kAlphaTestEnable) ||
         Compare(registers_.Get<CompareCode>(qm::kAlphaCompare), Quantize(kAlpha8888, alpha, 0.5f),
                 registers_.Get(qm::kAlphaReference));
}

bool PixelPipeline::PassesStencilAndDepth(const ChipFragment& fragment) const {
  uint32_t word = depth_->Read(fragment.x, fragment.y);
  const BitField depthField = depth_->Is32Bit() ? kDepth24 : kDepth16;
  const uint32_t z = QuantizeDepth(depthField, fragment.z);
  bool passes = !registers_.Get(qm::kDepthTestEnable) ||
                Compare(registers_.Get<CompareCode>(qm::kDepthCompare), z, depthField.Get(word));

  if (registers_.Get(qm::kStencilEnable)) {
    // The mask applies to both sides of the comparison, but the replace operation stores the
    // reference without it.
    const uint32_t mask = registers_.Get(qm::kStencilValueMask);
    if (Compare(registers_.Get<CompareCode>(qm::kStencilCompare), registers_.Get(qm::kStencilReference) & mask,
                kStencilByte.Get(word) & mask)) {
      // With the depth test off, passes is true here and the depth-pass operation runs.
      word = UpdateStencil(word, passes ? qm::kStencilDepthPassOp : qm::kStencilDepthFailOp);
    } else {
      word = UpdateStencil(word, qm::kStencilFailOp);
      passes = false;
    }
  }
  if (passes && registers_.Get(qm::kDepthWrites)) depthField.Set(word, z);
  // Written back even when the fragment fails, since the failure operations may have changed the
  // stencil.
  depth_->Write(fragment.x, fragment.y, word);
  return passes;
}

uint32_t PixelPipeline::UpdateStencil(uint32_t word, qm::Field operation) const {
  const uint32_t result = ApplyStencilOp(registers_.Get<StencilOpCode>(operation), kStencilByte.Get(word),
                                         registers_.Get(qm::kStencilReference));
  const uint32_t writable = kStencilByte.Encode(registers_.Get(qm::kStencilWriteMask));
  // Bits outside the write mask keep their value, and so does the depth below. With a mask of
  // 0x0f, a held 0xa5 and a result of 0x3c make 0xac.
  return (word & ~writable) | (kStencilByte.Encode(result) & writable);
}

Shade PixelPipeline::Blend(Shade source, Shade destination) const {
  const Shade ofSource = BlendFactor(registers_.Get<BlendCode>(qm::kBlendSource), destination, source.a, destination.a);
  const Shade ofDestination =
      BlendFactor(registers_.Get<BlendCode>(qm::kBlendDestination), source, source.a, destination.a);
  // The sum can pass 1, and Quantize needs channels from 0 to 1.
  return (source * ofSource + destination * ofDestination).Clamped();
}

void PixelPipeline::WriteColor(uint32_t x, uint32_t y, Shade color) const {
  const uint32_t held = color_->Read(x, y);
  // Dither offsets run from 1/32 to 31/32 and average one half, so over a 4 x 4 block they
  // brighten no more than plain rounding does.
  const float offset =
      registers_.Get(qm::kDitherEnable) ? static_cast<float>(2 * kOrderedDither[y % 4][x % 4] + 1) / 32 : 0.5f;
  const auto pack = [offset](BitField field, float channel) { return field.Encode(Quantize(field, channel, offset)); };
  if (color_->Is32Bit()) {
    const Shade c = Blend(color, Shade::FromArgb(held));
    color_->Write(x, y, pack(kAlpha8888, c.a) | pack(kRed8888, c.r) | pack(kGreen8888, c.g) | pack(kBlue8888, c.b));
  } else {
    // This format stores no alpha, so the destination counts as opaque: kDstAlpha acts as one and
    // kOneMinusDstAlpha as zero.
    const Shade c = Blend(color, {Unpack(kRed565, held), Unpack(kGreen565, held), Unpack(kBlue565, held), 1});
    color_->Write(x, y, pack(kRed565, c.r) | pack(kGreen565, c.g) | pack(kBlue565, c.b));
  }
}

}  // namespace sim
