// The arguments of the commands that define or change texture images, and their checks. Each check gives the first
// error, or GL_NO_ERROR, and records nothing. An object is what TexBoundObject found for the command's target.
#pragma once

#include <cstdint>

#include "core/texture/tex_obj.h"
#include "hw/texture/image_load.h"
#include "hw/texture/tex_object.h"

namespace qm {

// The layout of a client image.
struct ClientFormat {
  GLenum format;
  GLenum type;
};

// What the frame buffer counts as in the checks of the copy commands.
inline constexpr ClientFormat kFramebufferFormat = {GL_RGBA, GL_FLOAT};

// The definition of a whole level. A 1D image has a height of 1, which counts no border.
struct TexImageArgs {
  int32_t LevelHeight() const { return dimensions == 1 ? 1 + 2 * border : height; }
  TexLevelShape LevelShape() const { return {internalFormat, width, LevelHeight(), border}; }
  TexPosition Position() const { return {0, static_cast<uint32_t>(dimensions == 1 ? border : 0)}; }

  uint32_t dimensions;
  GLint level;  // negative: levels 0 to -level at once, compressed already
  GLenum internalFormat;
  GLsizei width, height;
  GLint border;
};

// A rectangle of a level. The offsets count from the first texel inside the border.
struct TexSubImageArgs {
  TexPosition Position(const TexLevel& target) const {
    return {static_cast<uint32_t>(xoffset + target.border), static_cast<uint32_t>(yoffset + target.border)};
  }

  uint32_t dimensions;
  GLint level;
  GLint xoffset, yoffset;
  GLsizei width, height;
};

// Everything but the size.
GLenum TexImageValidate(const TexObj* texture, const TexImageArgs& image, ClientFormat client);
GLenum TexImageCheckSize(const TexImageArgs& image);

GLenum TexSubImageCheckRegion(const TexObj* texture, const TexSubImageArgs& region, ClientFormat client);
GLenum TexCopySubImageCheckRegion(const TexObj* texture, const TexSubImageArgs& region);

// For arguments that TexCompressedSubImageCheckArgs has passed.
GLenum TexCompressedSubImageCheckRegion(const TexObj& texture, const TexSubImageArgs& region, GLenum format);

}  // namespace qm
