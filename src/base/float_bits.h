// The fields of a single-precision float, for code that works on its bits.
#pragma once

#include <cstdint>

namespace qm {

inline constexpr uint32_t kFloatMantissaBits = 23;
inline constexpr uint32_t kFloatExponentBias = 127;
inline constexpr uint32_t kFloatExponentUnit = 1u << kFloatMantissaBits;  // one step of the exponent
inline constexpr uint32_t kFloatExponentMask = 0xFFu << kFloatMantissaBits;
inline constexpr uint32_t kFloatSignBit = 1u << 31;

}  // namespace qm
