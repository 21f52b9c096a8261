/*
 * Decides whether the arguments of an image command are legal and returns the GL error for the
 * first that is not. A whole level is checked for target, level and formats, then for its size; a
 * rectangle is checked for its arguments, then against the level it lands in. The order of the
 * tests matters, since later ones follow the object pointer or index the levels that earlier ones
 * have vetted. Compressed rectangles have a separate pair of checks, one for the arguments alone
 * and one for the stored level.
 */
#include "core/texture/image_checks.h"

#include "core/texture/command_support.h"
#include "core/texture/image_playback.h"
#include "core/texture/texture.h"
#include "hw/texture/compressed_formats.h"
#include "hw/texture/texel_format.h"
#include "soft/pixel/image.h"

namespace qm {
namespace {

// GL_BITMAP is legal only for colour indices. Other pairs of format and type are left to
// PixCheckType.
GLenum CheckType(ClientFormat client) {
  if (client.type == GL_BITMAP && client.format != GL_COLOR_INDEX) return GL_INVALID_ENUM;
  return PixCheckType(client.format, client.type);
}

bool IsSubImageFormat(GLenum format) { return format == GL_COLOR_INDEX || PixIsColorFormat(format); }

// Tells two failures apart: an internal format that is not supported gives GL_INVALID_ENUM, while
// a supported one that cannot take this client format gives GL_INVALID_VALUE. An ordinary
// uncompressed format passes every branch with matches still true, so it takes any client format
// that got this far.
GLenum CheckInternalFormat(GLenum internalFormat, ClientFormat client) {
  const GLenum format = client.format;
  bool matches = true;
  if (IsInRange(internalFormat, GL_COLOR_INDEX1_EXT, GL_COLOR_INDEX16_EXT)) {
    // GL_BYTE to GL_UNSIGNED_INT are consecutive enumerants covering the integer types, so this
    // shuts out GL_FLOAT and GL_BITMAP.
    matches = format == GL_COLOR_INDEX && IsInRange(client.type, GL_BYTE, GL_UNSIGNED_INT);
  } else if (IsS3tcInternalFormat(internalFormat)) {
    matches = format == GL_RGB || format == GL_RGBA || format == GL_BGR_EXT || format == GL_BGRA_EXT ||
              IsS3tcClientFormat(format);
  } else if (IsDxtFormat(internalFormat) || IsGenericCompressedFormat(internalFormat)) {
    matches = format != GL_COLOR_INDEX;
  } else if (TexIsCompressedFormat(internalFormat) || !TexelChooseFormat(internalFormat, false)) {
    return GL_INVALID_ENUM;
  }
  return matches ? GL_NO_ERROR : GL_INVALID_VALUE;
}

// Blocks are stored as they come, so the level must be made of the same kind. A whole chain has the level's kind,
// whatever its format says.
bool TakesBlocks(const TexImageArgs& image, GLenum format) {
  // The comparison is by block size, so formats whose blocks are equally large pass for one
  // another.
  return image.border == 0 && (image.level < 0 || BlockBytesOf(format) == BlockBytesOf(image.internalFormat));
}

// The part of the region check that does not look into the level. Passing it means that
// region.level may be used as an index.
GLenum TexSubImageValidate(const TexObj* texture, const TexSubImageArgs& region, ClientFormat client) {
  if (!texture || IsProxy(texture->target) || texture->dimensions != region.dimensions) return GL_INVALID_ENUM;
  if (const GLenum error = CheckType(client)) return error;
  if (!IsSubImageFormat(client.format)) return GL_INVALID_ENUM;
  return IsLevelNumber(region.level) ? GL_NO_ERROR : GL_INVALID_VALUE;
}

// Offsets count from inside the border and may be as low as -border. For a stored width of 66 with
// a border of 1, a region may start at -1 and must end by 65. The sums are made in 64 bits,
// because an offset near the largest GLint plus a width would overflow 32.
bool LiesInLevel(const TexSubImageArgs& region, const TexLevel& level) {
  const auto fits = [&](int64_t offset, int64_t length, int32_t side) {
    return length >= 0 && offset >= -level.border && offset + length <= side - level.border;
  };
  return fits(region.xoffset, region.width, level.width) && fits(region.yoffset, region.height, level.height);
}

// ORing the four values keeps any low bit that one of them has set, so a single remainder tests
// them all. With blocks of side 4, an offset of 8 and a width of 6 give 14, which leaves 2 and
// fails.
bool IsWholeBlocks(const TexSubImageArgs& region) {
  return (region.xoffset | region.yoffset | region.width | region.height) % kBlockSide == 0;
}

}  // namespace

GLenum TexImageValidate(const TexObj* texture, const TexImageArgs& image, ClientFormat client) {
  if (!texture || texture->dimensions != image.dimensions) return GL_INVALID_ENUM;
  if (image.border != 0 && image.border != 1) return GL_INVALID_VALUE;
  // The limit holds in both directions because a negative level stands for a chain whose last
  // level is -level.
  if (image.level >= kMaxTextureLevels || image.level <= -kMaxTextureLevels) return GL_INVALID_VALUE;
  const bool blocks = IsS3tcClientFormat(client.format);
  if (image.level < 0 && !(blocks && IsS3tcInternalFormat(image.internalFormat))) return GL_INVALID_VALUE;
  if (const GLenum error = CheckType(client)) return error;
  if (blocks && !IsS3tcInternalFormat(image.internalFormat)) return GL_INVALID_VALUE;
  if (!blocks && !IsSubImageFormat(client.format) && client.format != GL_INTENSITY) return GL_INVALID_ENUM;
  if (const GLenum error = CheckInternalFormat(image.internalFormat, client)) return error;
  return !blocks || TakesBlocks(image, client.format) ? GL_NO_ERROR : GL_INVALID_OPERATION;
}

// Each side must be a power of two or zero once both borders are taken off: 66 with a border of 1
// leaves 64 and passes, 65 leaves 63 and fails. For a 1D image the height always comes to 1.
GLenum TexImageCheckSize(const TexImageArgs& image) {
  const auto fits = [&](int64_t side) { return IsPowerOfTwoOrZero(side - 2 * image.border); };
  return fits(image.width) && fits(image.LevelHeight()) ? GL_NO_ERROR : GL_INVALID_VALUE;
}

GLenum TexSubImageCheckRegion(const TexObj* texture, const TexSubImageArgs& region, ClientFormat client) {
  if (const GLenum error = TexSubImageValidate(texture, region, client)) return error;
  const TexLevel& level = texture->levels[region.level];
  if (!level.HasImage()) return GL_INVALID_OPERATION;
  if (!LiesInLevel(region, level)) return GL_INVALID_VALUE;
  // The encoder makes no DXT5 blocks, and cannot replace part of a block.
  return HoldsDxt5(level) || (IsCompressed(level) && !IsWholeBlocks(region)) ? GL_INVALID_OPERATION : GL_NO_ERROR;
}

// The frame buffer supplies colours, so a level that stores colour indices cannot take them.
GLenum TexCopySubImageCheckRegion(const TexObj* texture, const TexSubImageArgs& region) {
  if (const GLenum error = TexSubImageCheckRegion(texture, region, kFramebufferFormat)) return error;
  return texture->levels[region.level].baseFormat == GL_COLOR_INDEX ? GL_INVALID_OPERATION : GL_NO_ERROR;
}

GLenum TexCompressedImageCheckArgs(GLContext& ctx, GLenum target, GLint level, GLenum internalFormat, GLsizei width,
                                   GLsizei height, GLint border, GLsizei imageSize) {
  const TexObj* texture = TexBoundObject(ctx, target);
  if (!IsDxtFormat(internalFormat) || !texture || texture->dimensions != 2) return GL_INVALID_ENUM;
  if (!IsLevelNumber(level)) return GL_INVALID_VALUE;
  if (border != 0) return GL_INVALID_OPERATION;
  if (!IsPowerOfTwoOrZero(width) || !IsPowerOfTwoOrZero(height)) return GL_INVALID_VALUE;
  // The byte count must match exactly. An 8x8 DXT1 image has 4 blocks of 8 bytes, so only 32 will
  // do.
  return imageSize == CompressedImageSize(internalFormat, width, height) ? GL_NO_ERROR : GL_INVALID_OPERATION;
}

GLenum TexCompressedSubImageCheckArgs(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                      GLsizei height, GLenum format, GLsizei imageSize) {
  const std::optional<TexTarget> kind = TexTargetOf(target);
  if (!kind || IsProxy(*kind)) return GL_INVALID_ENUM;
  if (!IsLevelNumber(level) || width < 0 || height < 0) return GL_INVALID_VALUE;
  const bool valid = IsWholeBlocks({2, level, xoffset, yoffset, width, height}) &&
                     imageSize == CompressedImageSize(format, width, height);
  return valid ? GL_NO_ERROR : GL_INVALID_OPERATION;
}

// Unlike TexSubImageCheckRegion, this lets DXT5 levels through, because finished blocks need no
// encoder. The format is converted before the comparison, as it was when the level was defined.
GLenum TexCompressedSubImageCheckRegion(const TexObj& texture, const TexSubImageArgs& region, GLenum format) {
  const TexLevel& level = texture.levels[region.level];
  const bool fits =
      IsCompressed(level) && WithoutDxt1Alpha(format) == level.internalFormat && LiesInLevel(region, level);
  return fits ? GL_NO_ERROR : GL_INVALID_OPERATION;
}

}  // namespace qm
