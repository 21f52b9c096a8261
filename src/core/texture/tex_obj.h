// A texture object: its parameters, its mipmap levels, its palette and its place in video memory.
#pragma once

#include <array>
#include <cstdint>

#include "api/gl_enums.h"
#include "api/gl_types.h"
#include "base/flags.h"
#include "base/owned.h"
#include "base/vector.h"
#include "core/limits.h"
#include "core/names/name_tree.h"
#include "core/texture/color_table_state.h"
#include "core/texture/texel.h"
#include "core/texture/texture_state.h"
#include "hw/texture/card_state.h"

namespace qm {

struct TexelFormat;
struct TexInternalFormat;

struct TexLevel {
  bool HasImage() const { return width != 0; }

  // With the border. A 1D level has one row inside it.
  int32_t width = 0, height = 0;
  int32_t border = 0;

  // Without the border.
  int32_t innerWidth = 0, innerHeight = 0;
  float innerWidthFloat = 0, innerHeightFloat = 0;
  uint32_t log2Width = 0, log2Height = 0;

  GLenum requestedFormat = 1;  // as the application gave it
  GLenum internalFormat = 0;   // with a generic compressed format replaced by the one that is stored
  GLenum baseFormat = 0;

  TexelFetchProc swFetch = TexelFetchEmpty;
  TexelFetchQuadsProc swFetchQuads = nullptr;  // null for a level with a border

  // A level with a border lives in `image`, in rows of `width` texels, and never reaches the card.
  const TexInternalFormat* sysFormat = nullptr;
  OwnedArray<uint8_t> image;

  // Any other level lives in `packed`. The levels of a proxy have neither.
  CardFormat cardFormat{};                 // not set for colour indices: their palette decides
  const TexelFormat* format = nullptr;     // takes texels in the layout of sysFormat
  const TexelFormat* rgbFormat = nullptr;  // makes the same card texels from three bytes; may be null
  PackedCopy packed;
  uint32_t cardOffset = kNotOnCard;  // in the object's block; for a tiny level, where the last 8 x 8 block begins
};

enum class TexFault : uint32_t { kNoImage = 1, kBrokenChain = 4 };
QM_FLAG_ENUM(TexFault)

struct TexObj : NamedObject {
  bool IsComplete() const { return !completeness; }

  TexTarget target = TexTarget::k2D;
  uint32_t dimensions = 0;  // 0 for the shared palette
  TexParamBlock params;
  Flags<TexFault> completeness;

  // From level 0.
  uint32_t maxLog2 = 0;
  uint32_t levelCount = 0;  // of a full chain
  float lodCrossover = 0;

  std::array<TexLevel, kMaxTextureLevels> levels;
  ColorTable colorTable;
  CardTexture card;

  Owned<TexObj> self;  // the memory that the object lies in
};

}  // namespace qm
