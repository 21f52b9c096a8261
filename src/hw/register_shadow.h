// A context's copy of the chip's state registers, which remembers the ones that the chip has yet to be sent.
#pragma once

#include <array>
#include <cstdint>

#include "os/calling_convention.h"
#include "wire/registers.h"

namespace qm {

class RegisterShadow {
 public:
  // The bit of the dirty word that stands for a register. The fog table's registers share one.
  QM_INLINE static constexpr uint32_t DirtyBit(Reg reg) {
    const unsigned index = reg - kFirstStateReg;
    if (reg >= RegFogControl) return 1u << (index - (kFogTableRegCount - 1));
    return 1u << (reg < RegFogTable ? index : RegFogTable - kFirstStateReg);
  }

  // The bits of all registers from first to last.
  static constexpr uint32_t DirtyBits(Reg first, Reg last) { return 2 * DirtyBit(last) - DirtyBit(first); }

  // The scissor rectangle has to be worked out again before it is sent.
  static constexpr uint32_t kScissorStale = 1u << 24;

  uint32_t Get(Reg reg) const { return values_[reg - kFirstStateReg]; }

  template <class T = uint32_t>
  T Get(Field field) const {
    return field.Get<T>(Get(field.reg));
  }

  // Marks the register dirty only on a change.
  QM_INLINE void Set(Reg reg, uint32_t value) {
    if (value != Get(reg)) Mark(reg);
    Store(reg, value);
  }

  template <class T>
  QM_INLINE void Set(Field field, T value) {
    Set(field.reg, With(field, value));
  }

  // Changes the value and leaves the dirty word alone, for callers that send the register themselves.
  QM_INLINE void Store(Reg reg, uint32_t value) { values_[reg - kFirstStateReg] = value; }

  template <class T>
  QM_INLINE void Store(Field field, T value) {
    Store(field.reg, With(field, value));
  }

  uint32_t DirtyWord() const { return dirty_; }
  bool AnyDirty() const { return dirty_ != 0; }
  QM_INLINE bool IsDirty(Reg reg) const { return (dirty_ & DirtyBit(reg)) != 0; }

  QM_INLINE void Mark(Reg reg) { dirty_ |= DirtyBit(reg); }
  void MarkAll() { dirty_ = ~0u; }
  void MarkScissorStale() { dirty_ |= kScissorStale; }
  // After a change of the drawable's size, the viewport or the clip box.
  void MarkScissor() { dirty_ |= kScissorStale | DirtyBits(RegScissorMin, RegScissorMax); }

  void Clean(Reg reg) { dirty_ &= ~DirtyBit(reg); }
  void CleanAll() { dirty_ = 0; }

 private:
  template <class T>
  QM_INLINE uint32_t With(Field field, T value) const {
    return (Get(field.reg) & ~field.Mask()) | field.Encode(value);
  }

  uint32_t dirty_ = 0;
  std::array<uint32_t, kStateRegCount> values_{};
};

}  // namespace qm
