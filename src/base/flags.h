// A set of the bits that an enumeration names.
#pragma once

#include <type_traits>

#include "os/calling_convention.h"

namespace qm {

template <class Enum>
class Flags {
 public:
  using Bits = std::underlying_type_t<Enum>;

  constexpr Flags() = default;
  QM_INLINE constexpr Flags(Enum bit) : bits_(static_cast<Bits>(bit)) {}  // NOLINT(google-explicit-constructor)
  QM_INLINE static constexpr Flags FromBits(Bits bits) { return static_cast<Enum>(bits); }

  QM_INLINE constexpr Bits bits() const { return bits_; }
  QM_INLINE constexpr explicit operator bool() const { return bits_ != 0; }

  // Has asks for all of the given bits, Any for at least one.
  QM_INLINE constexpr bool Has(Flags other) const { return (bits_ & other.bits_) == other.bits_; }
  QM_INLINE constexpr bool Any(Flags other) const { return (bits_ & other.bits_) != 0; }
  QM_INLINE constexpr Flags Without(Flags other) const { return FromBits(bits_ & ~other.bits_); }

  QM_INLINE constexpr void Set(Flags other) { bits_ |= other.bits_; }
  QM_INLINE constexpr void Clear(Flags other) { bits_ &= ~other.bits_; }
  QM_INLINE constexpr void Assign(Flags other, bool on) { on ? Set(other) : Clear(other); }
  // Takes the bits of `which` from `source` and keeps the others.
  QM_INLINE constexpr void CopyFrom(Flags source, Flags which) { *this = Without(which) | (source & which); }

  QM_INLINE constexpr Flags& operator|=(Flags other) { return *this = *this | other; }
  QM_INLINE friend constexpr Flags operator|(Flags a, Flags b) { return FromBits(a.bits_ | b.bits_); }
  QM_INLINE friend constexpr Flags operator&(Flags a, Flags b) { return FromBits(a.bits_ & b.bits_); }
  QM_INLINE friend constexpr bool operator==(Flags a, Flags b) { return a.bits_ == b.bits_; }

 private:
  Bits bits_ = 0;
};

// The bit `index` places above `first`, for bits that exist once per texture unit, light or plane.
template <class Enum>
QM_INLINE constexpr Enum NthFlag(Enum first, unsigned index) {
  return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(first) << index);
}

}  // namespace qm

// Lets two enumerators be joined with |.
#define QM_FLAG_ENUM(Enum) \
  QM_INLINE constexpr ::qm::Flags<Enum> operator|(Enum a, Enum b) { return ::qm::Flags<Enum>(a) | b; }
