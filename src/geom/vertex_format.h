// Which attributes the vertices of a batch carry. The emitters and the clip interpolators are chosen by it.
#pragma once

#include <cstdint>

#include "base/flags.h"
#include "hw/emit.h"

namespace qm {

enum class VertexFormat : uint32_t {
  kConstantColor = 0x4,      // `constantColor` stands for every vertex's colour
  kVertexFog = 0x8,          // the specular alpha carries a fog factor
  kTwoFloatTex = 0x10,       // texture coordinates are s, t at 8 bytes a vertex, not s, t, r, q at 16
  kSeparateSpecular = 0x20,  // the specular red, green and blue are in use
  kProjective0 = 0x40,       // generation or the texture matrix of the unit makes a q
  kProjective1 = 0x80,
  kWideTexCoords = 0x400,  // the application gave a q
};
QM_FLAG_ENUM(VertexFormat)

struct VertexFormatCode : Flags<VertexFormat> {
  unsigned texSets = 0;  // the number of texture units in effect

  constexpr bool IsProjective() const {
    return Any(VertexFormat::kProjective0 | VertexFormat::kProjective1 | VertexFormat::kWideTexCoords);
  }
  constexpr VertexLayout Layout() const {
    return {texSets, Has(VertexFormat::kConstantColor), Any(VertexFormat::kVertexFog | VertexFormat::kSeparateSpecular),
            Has(VertexFormat::kTwoFloatTex)};
  }
};

}  // namespace qm
