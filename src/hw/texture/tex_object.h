// Making texture objects, and giving their levels a size, a format and memory.
#pragma once

#include "core/texture/tex_obj.h"

namespace qm {

struct GLContext;

// An object with one reference, default parameters and empty levels; null without memory.
[[nodiscard]] TexObj* TexObjCreate(GLContext& ctx, GLuint name, TexTarget target);

struct TexLevelShape {
  GLenum internalFormat;  // one that TexelChooseFormat takes
  int32_t width, height;  // with the border; without it, 0 or a power of two
  int32_t border;
  bool precompressed = false;  // the application supplies blocks of exactly this format
};

// Makes or remakes a level, with undefined texels. False when there is nothing to load: the image is empty, or an error
// was recorded. An error leaves the level as it was, except that a proxy which is too large becomes empty.
[[nodiscard]] bool TexHwAllocLevels(GLContext& ctx, TexObj& texture, int32_t levelNumber, const TexLevelShape& shape);

}  // namespace qm
