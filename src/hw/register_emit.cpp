/*
 * Keeps the chip's registers in step with the shadow, by sending either what is dirty or the whole
 * set. Both routines go through a RegisterWriter, which reserves space for the worst case, copies
 * values out of the shadow and commits what was written when it goes out of scope. Values that are
 * derived late, the fog table and the scissor, are brought up to date in the shadow just before
 * they are sent.
 */
#include "hw/register_emit.h"

#include "hw/fog.h"
#include "hw/scissor.h"
#include "hw/texture_env.h"
#include "icd/command_buffer.h"

namespace qm {
namespace {

struct RegisterValue {
  Reg reg;
  uint32_t value;
};

// The registers that do not start as 0. Bits without a name are the chip's own business.
constexpr RegisterValue kDefaults[] = {
    {RegPixelControl, kColorWrites.Encode(true)},
    {RegTexUnit0, 0x0020F040},
    {RegTexUnit1, 0x0020F040},
    {RegTexAddress0, kTexAddressTagHeap1},
    {RegTexAddress1, kTexAddressTagHeap1},
    {RegCombine0, kPassThroughCombine[0]},
    {RegCombine1, kPassThroughCombine[1]},
    {RegTexConfig, 0x60000000},
    {RegDepthStencil, 0x80000000},
    {RegColorBufferAddress, 0x00000080},
    {RegScissorMin, 0x00000800},
    {RegScissorMax, kCullMode.Encode(CullMode::kNone)},
    {RegConstant0, 0x16001808},
    {RegConstant1, 0x4F000000},
};

// All but the texture registers must wait for earlier drawing.
constexpr uint32_t kNeedSync =
    RegisterShadow::DirtyBit(RegPixelControl) | RegisterShadow::DirtyBits(RegFogTable, RegEnvColor);

// Upper bounds for the two routines below, to be raised when either sends more. A register sent
// alone takes two words, header and value, while a run of n takes n + 1. Full emission uses longer
// runs and so needs less than the worst dirty case.
constexpr size_t kMostDirtyWords = 38;
constexpr size_t kFullEmissionWords = 34;

// Writes register packets into reserved command space. At its end they are committed and the shadow is clean.
class RegisterWriter {
 public:
  RegisterWriter(GLContext& ctx, size_t mostWords)
      : ctx_(ctx), start_(HwReserveCommandSpace(ctx, mostWords)), out_(start_) {}
  // Usually less is committed than was reserved. Since all dirty bits are cleared here, a register
  // that became dirty after its turn would never be sent.
  ~RegisterWriter() {
    HwCommitCommandSpace(ctx_, static_cast<size_t>(out_ - start_));
    ctx_.hw.shadow.CleanAll();
  }
  RegisterWriter(const RegisterWriter&) = delete;
  RegisterWriter& operator=(const RegisterWriter&) = delete;

  void Sync() { *out_++ = kSyncWord; }

  void Send(Reg first, Reg last) {
    // Both ends are included, and the registers between them go out too, dirty or not.
    const unsigned count = last - first + 1;
    *out_++ = RegisterWritePacket(first, count);
    for (unsigned i = 0; i < count; ++i) *out_++ = ctx_.hw.shadow.Get(RegAfter(first, i));
    // The request to reload the palette is made only once.
    if (last == RegTexConfig) ctx_.hw.shadow.Store(kPaletteReload, false);
  }

  QM_INLINE void SendIfDirty(Reg reg) {
    // Looks at the shadow as it is now, not at the copy of the dirty word taken by the caller.
    if (ctx_.hw.shadow.IsDirty(reg)) Send(reg, reg);
  }

  // Building the table can make RegFogControl dirty.
  void SendFogTable() {
    HwBuildFogTable(ctx_);
    Send(RegFogTable, RegAfter(RegFogTable, kFogTableRegCount - 1));
  }

 private:
  GLContext& ctx_;
  uint32_t* const start_;
  uint32_t* out_;
};

}  // namespace

void HwShadowDefaults(GLContext& ctx) {
  ctx.hw.shadow = {};
  for (const auto& [reg, value] : kDefaults) ctx.hw.shadow.Store(reg, value);
}

void HwShadowMarkAllDirty(GLContext& ctx) { ctx.hw.shadow.MarkAll(); }

void HwEmitDirtyRegisters(GLContext& ctx) {
  RegisterWriter writer(ctx, kMostDirtyWords);
  const uint32_t dirty = ctx.hw.shadow.DirtyWord();
  if (dirty & kNeedSync) writer.Sync();
  writer.SendIfDirty(RegPaletteAddress);
  if (dirty & RegisterShadow::DirtyBits(RegTexUnit0, RegCombine1)) writer.Send(RegTexUnit0, RegCombine1);
  writer.SendIfDirty(RegTexConfig);
  // Has to come before RegFogControl: if building the table moves its interval, the new shift and
  // narrow values go out with the next line.
  if (dirty & RegisterShadow::DirtyBit(RegFogTable)) writer.SendFogTable();
  writer.SendIfDirty(RegFogControl);
  writer.SendIfDirty(RegPixelControl);
  // The stale flag stands for a rectangle not yet worked out, so the shadow is updated before the
  // two registers are sent. The flag is tested again below because `dirty` was read before this
  // update.
  if (dirty & RegisterShadow::kScissorStale) HwStoreScissor(ctx, HwScissorRect(ctx));
  if (dirty & (RegisterShadow::kScissorStale | RegisterShadow::DirtyBits(RegScissorMin, RegScissorMax))) {
    writer.Send(RegScissorMin, RegScissorMax);
  }
  writer.SendIfDirty(RegDepthStencil);
  writer.SendIfDirty(RegStencil);
  writer.SendIfDirty(RegEnvColor);
  writer.SendIfDirty(RegConstant0);
  writer.SendIfDirty(RegConstant1);
}

void HwEmitAllRegisters(GLContext& ctx) {
  RegisterWriter writer(ctx, kFullEmissionWords);
  writer.Sync();
  writer.Send(RegPaletteAddress, RegTexConfig);
  // Here too the table goes ahead of RegFogControl, whose fields depend on it.
  writer.SendFogTable();
  writer.Send(RegFogControl, RegDepthStencil);
  // Worked out afresh without regard to the stale flag, which the writer clears at the end.
  HwStoreScissor(ctx, HwScissorRect(ctx));
  writer.Send(RegScissorMin, RegScissorMax);
  writer.Send(RegPixelControl, RegPixelControl);
  writer.Send(RegConstant0, RegConstant1);
  writer.Send(RegEnvColor, RegEnvColor);
}

}  // namespace qm
