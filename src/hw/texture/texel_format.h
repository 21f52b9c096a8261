// The two descriptions of a level, in host memory and on the card, and the choice of both for an internal format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "api/gl_types.h"
#include "core/texture/tex_obj.h"
#include "hw/texture/tiled_layout.h"
#include "wire/packets.h"

namespace qm {

// An image in memory whose texels, or blocks, have the layout that a TexelFormat takes.
struct TexelRows {
  const uint8_t* first;
  size_t rowBytes;
};

// How a level without a border is stored for the chip, from one layout of source bytes.
struct TexelFormat {
  uint32_t texelBits;
  bool compressed;
  // Converts a rectangle into the packed copy, its repetitions included. For a compressed level it counts blocks.
  void (*store)(const PackedCopy& packed, TransferRect rect, TexelRows source);
  TexelFetchProc fetch;
  TexelFetchQuadsProc fetchQuads;
};

// How a level looks in host memory: one unsigned byte for each component of `format`.
struct TexInternalFormat {
  ComponentSizes sizes;
  uint32_t texelBytes;
  GLenum format;  // as the pixel path knows it
  TexelFetchProc borderFetch;
};

struct TexelChoice {
  GLenum baseFormat;
  const TexInternalFormat* sysFormat;
  CardFormat cardFormat;
  const TexelFormat* format;
  const TexelFormat* rgbFormat = nullptr;
  // RGB and intensity are kept as RGBA, of which they read only a part.
  TexelFetchProc borderFetch = sysFormat->borderFetch;
};

// Nothing for an internal format that the driver does not store. GL_RGB and GL_RGBA get 16 bits unless `prefer32`.
std::optional<TexelChoice> TexelChooseFormat(GLenum internalFormat, bool prefer32);

// For DXT5 blocks that the application compressed itself, which only the software sampler can decode.
TexelChoice TexelChooseDxt5();

inline bool IsCompressed(const TexLevel& level) { return level.format && level.format->compressed; }
inline bool HoldsDxt5(const TexLevel& level) {
  return IsCompressed(level) && level.internalFormat == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
}

inline LevelLayout LayoutOfLevel(const TexLevel& level) {
  return {level.format->texelBits, level.format->compressed, static_cast<uint32_t>(level.width),
          static_cast<uint32_t>(level.height)};
}

}  // namespace qm
