// The commands that define or change a texture image from client memory, uncompressed or compressed.
#include "core/command.h"
#include "core/texture/command_support.h"
#include "core/texture/image_checks.h"
#include "core/texture/image_playback.h"
#include "core/texture/texture.h"
#include "hw/texture/card_memory.h"
#include "hw/texture/compressed_formats.h"
#include "soft/pixel/convert.h"
#include "soft/pixel/pixel.h"

namespace qm {
namespace {

// Carries one client image from the entry points to the loaders. Null pixels are legal: a
// definition then still allocates its level but stores no texels, and a sub-image command leaves
// the level as it was. The compressed commands and the display-list versions set packed to true,
// the plain GL commands set it to false.
struct ClientImage {
  ClientFormat layout;
  const void* pixels;
  bool packed;  // tightly, whatever the unpack modes say
};

// Builds the span that the loaders read client texels through. The transfer state is refreshed
// before the span is set up, in the same order as glGetTexImage does it.
PixelSpan SpanOf(GLContext& ctx, GLsizei width, GLsizei height, const ClientImage& source) {
  PixRefreshTransfer(ctx);
  PixelSpan span;
  PixInitUnpackSpan(ctx, span, width, height, source.layout.format, source.layout.type, source.pixels, source.packed);
  return span;
}

// Replaces texels in a level that already exists. The caller must have checked the region, because
// region.level indexes the array here without a test. Position shifts the offsets by the border:
// with a border of 1, an xoffset of -1 becomes column 0 of the storage. Sizes, border and filter
// are not set here, so completeness is not worked out again, unlike in DefineImage.
void LoadRegion(GLContext& ctx, TexObj& texture, const TexSubImageArgs& region, const ClientImage& source) {
  if (!source.pixels) return;
  TexLevel& level = texture.levels[region.level];
  PixelSpan span = SpanOf(ctx, region.width, region.height, source);
  TexHwLoadLevel(ctx, span, texture, level, region.Position(level));
}

// Each of these two says whether it stored texels. A proxy never looks at the pixels.

bool DefineLevel(GLContext& ctx, TexObj& texture, const TexImageArgs& image, const ClientImage& source) {
  TexLevelShape shape = image.LevelShape();
  // TexCompressedImage2D passes its DXT format both as client format and as internal format, which
  // sets this flag for its blocks.
  shape.precompressed = source.layout.format == image.internalFormat;
  // The allocation stands first in the condition on purpose: a proxy or a null pointer must still
  // define the level before the function leaves without loading.
  if (!TexHwAllocLevels(ctx, texture, image.level, shape) || !source.pixels || IsProxy(texture.target)) return false;
  PixelSpan span = SpanOf(ctx, image.width, image.height, source);
  // For a 1D image with a border, Position names row 1 rather than row 0. LevelHeight gave such a
  // level 3 rows for a border of 1, and the client's single row belongs in the middle one.
  TexHwLoadLevelFast(ctx, span, texture.levels[image.level], image.Position());
  return true;
}

// Defines levels 0 to -level from one block of data. A level of -3 with an 8x4 image gives 8x4,
// 4x2, 2x1 and 1x1, the clamp to 1 keeping the shorter side from reaching 0. The first level that
// cannot be allocated ends the loop with an error, and the levels before it are not undone.
bool DefineChain(GLContext& ctx, TexObj& texture, const TexImageArgs& image, const ClientImage& source) {
  for (GLint n = 0; n <= -image.level; ++n) {
    const TexLevelShape shape{image.internalFormat, Max(image.width >> n, 1), Max(image.height >> n, 1), 0};
    if (!TexHwAllocLevels(ctx, texture, n, shape)) return Refuse(GL_INVALID_OPERATION, false);
  }
  // The clamp above gives even an empty image sides of 1, so the zero sizes have to be caught here
  // before the client's data is read.
  if (!source.pixels || IsProxy(texture.target) || image.width == 0 || image.height == 0) return false;
  TexHwLoadCompressedChain(texture, -image.level, source.pixels);
  return true;
}

// Common end of the commands that define an image: a negative level goes to DefineChain, any other
// to DefineLevel. What follows runs even if no texels were stored, because the allocation alone
// can change whether the texture is complete. Completeness must be worked out before IsComplete is
// asked below.
void DefineImage(GLContext& ctx, TexObj& texture, const TexImageArgs& image, const ClientImage& source) {
  const bool loaded = (image.level < 0 ? DefineChain : DefineLevel)(ctx, texture, image, source);
  TexObjCheckComplete(texture);
  // A colour-index texture waits for validation, which wants it in the same heap as its palette.
  if (loaded && image.dimensions == 2 && texture.IsComplete() && TexHwCanSample(texture) &&
      texture.levels[0].baseFormat != GL_COLOR_INDEX) {
    // Uploads ahead of drawing, but only once the texture is complete. Under a mipmap filter, a
    // chain that is being defined level by level is therefore held back while a level is missing
    // or does not fit.
    TexDlUploadLevels(ctx, texture);
  }
  TexObjMarkUsers(ctx, texture);
}

// Whether the image only brings new texels for a 2D level, which can then keep its place on the card.
bool KeepsLevel(const TexObj& texture, const TexImageArgs& image, const ClientImage& source) {
  // The negative level has to be ruled out before it is used as an index. Null pixels also fail,
  // so that such a call goes through DefineImage and defines the level anew.
  if (texture.target != TexTarget::k2D || image.level < 0 || !source.pixels) return false;
  const TexLevel& level = texture.levels[image.level];
  // The error from TexSubImageCheckRegion is only compared and not recorded: a refusal, such as
  // for a level that holds DXT5, just sends the image to DefineImage. The formats compared are the
  // requested ones, so the level keeps its place only if the application asks for the same format
  // again.
  return level.width == image.width && level.height == image.height && level.border == 0 && image.border == 0 &&
         level.requestedFormat == image.internalFormat &&
         TexSubImageCheckRegion(&texture, {2, image.level, 0, 0, image.width, image.height}, source.layout) ==
             GL_NO_ERROR;
}

// Shared path of the uncompressed definitions, direct or from a display list. After the checks, an
// image that matches the existing level overwrites its texels, and any other redefines the level.
void TexImage(GLContext& ctx, GLenum target, TexImageArgs image, const ClientImage& source) {
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (image.dimensions == 1) {
    ctx.procs.flush(ctx);
    if (TexIsCompressedFormat(image.internalFormat)) return;
  }
  // This must come before validation and before KeepsLevel, which compares the result with the
  // format stored for the level. The compressed commands convert their format in the same way.
  image.internalFormat = WithoutDxt1Alpha(image.internalFormat);
  TexObj* texture = TexBoundObject(ctx, target);
  // TexImageValidate refuses a null object, and the dereferences below rely on that. The second
  // check is skipped when the first fails, so only the first error is recorded.
  if (Failed(TexImageValidate(texture, image, source.layout)) || Failed(TexImageCheckSize(image))) return;
  if (KeepsLevel(*texture, image, source)) {
    LoadRegion(ctx, *texture, {2, image.level, 0, 0, image.width, image.height}, source);
  } else {
    DefineImage(ctx, *texture, image, source);
  }
}

// The bound object may be null for a bad target. The region check turns that into GL_INVALID_ENUM,
// so LoadRegion is reached only with an object and a valid level.
void TexSubImage(GLContext& ctx, GLenum target, const TexSubImageArgs& region, const ClientImage& source) {
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (region.dimensions == 1) ctx.procs.flush(ctx);
  TexObj* texture = TexBoundObject(ctx, target);
  if (!Failed(TexSubImageCheckRegion(texture, region, source.layout))) LoadRegion(ctx, *texture, region, source);
}

}  // namespace

// A 1D image travels as one of height 1, with dimensions telling it apart from a 2D image of one
// row.
void GLAPIENTRY glTexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLint border,
                             GLenum format, GLenum type, const void* pixels) {
  TexImage(CurrentContext(), target, {1, level, static_cast<GLenum>(internalFormat), width, 1, border},
           {{format, type}, pixels, false});
}

void GLAPIENTRY glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels) {
  TexImage(CurrentContext(), target, {2, level, static_cast<GLenum>(internalFormat), width, height, border},
           {{format, type}, pixels, false});
}

void GLAPIENTRY glTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format, GLenum type,
                                const void* pixels) {
  TexSubImage(CurrentContext(), target, {1, level, xoffset, 0, width, 1}, {{format, type}, pixels, false});
}

void GLAPIENTRY glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                                GLenum format, GLenum type, const void* pixels) {
  TexSubImage(CurrentContext(), target, {2, level, xoffset, yoffset, width, height}, {{format, type}, pixels, false});
}

void TexImage1DExec(GLContext& ctx, GLenum target, GLint level, GLint internalFormat, GLsizei width, GLint border,
                    GLenum format, GLenum type, const void* pixels) {
  TexImage(ctx, target, {1, level, static_cast<GLenum>(internalFormat), width, 1, border},
           {{format, type}, pixels, true});
}

void TexImage2DExec(GLContext& ctx, GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                    GLint border, GLenum format, GLenum type, const void* pixels) {
  TexImage(ctx, target, {2, level, static_cast<GLenum>(internalFormat), width, height, border},
           {{format, type}, pixels, true});
}

void TexSubImage1DExec(GLContext& ctx, GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format,
                       GLenum type, const void* pixels) {
  TexSubImage(ctx, target, {1, level, xoffset, 0, width, 1}, {{format, type}, pixels, true});
}

void TexSubImage2DExec(GLContext& ctx, GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                       GLsizei height, GLenum format, GLenum type, const void* pixels) {
  TexSubImage(ctx, target, {2, level, xoffset, yoffset, width, height}, {{format, type}, pixels, true});
}

// Takes a path of its own past TexImageValidate and TexImageCheckSize, since its argument check
// covers target, level, border, side lengths and byte count.
void TexCompressedImage2D(GLContext& ctx, GLenum target, GLint level, GLenum internalFormat, GLsizei width,
                          GLsizei height, GLint border, GLsizei imageSize, const void* data) {
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (Failed(TexCompressedImageCheckArgs(ctx, target, level, internalFormat, width, height, border, imageSize))) return;
  const GLenum format = WithoutDxt1Alpha(internalFormat);
  // The check has found an object, so the pointer can be followed. It also refused borders and bad
  // level numbers, hence the literal 0.
  DefineImage(ctx, *TexBoundObject(ctx, target), {2, level, format, width, height, 0},
              {{format, GL_UNSIGNED_BYTE}, data, true});
}

// Checks in two steps. The first needs no bound object and proves the level number and the target,
// which the second needs in order to look into the level.
void TexCompressedSubImage2D(GLContext& ctx, GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                             GLsizei height, GLenum format, GLsizei imageSize, const void* data) {
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (Failed(TexCompressedSubImageCheckArgs(target, level, xoffset, yoffset, width, height, format, imageSize))) return;
  TexObj& texture = *TexBoundObject(ctx, target);
  const TexSubImageArgs region{2, level, xoffset, yoffset, width, height};
  if (Failed(TexCompressedSubImageCheckRegion(texture, region, format))) return;
  LoadRegion(ctx, texture, region, {{format, GL_UNSIGNED_BYTE}, data, true});
}

void GLAPIENTRY glCompressedTexImage2DARB(GLenum target, GLint level, GLenum internalFormat, GLsizei width,
                                          GLsizei height, GLint border, GLsizei imageSize, const void* data) {
  TexCompressedImage2D(CurrentContext(), target, level, internalFormat, width, height, border, imageSize, data);
}

void GLAPIENTRY glCompressedTexSubImage2DARB(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                             GLsizei height, GLenum format, GLsizei imageSize, const void* data) {
  TexCompressedSubImage2D(CurrentContext(), target, level, xoffset, yoffset, width, height, format, imageSize, data);
}

// Only 2D images can be compressed.

void GLAPIENTRY glCompressedTexImage1DARB(GLenum, GLint, GLenum, GLsizei, GLint, GLsizei, const void*) {
  StateSetError(GL_INVALID_OPERATION);
}

void GLAPIENTRY glCompressedTexSubImage1DARB(GLenum, GLint, GLint, GLsizei, GLenum, GLsizei, const void*) {
  StateSetError(GL_INVALID_OPERATION);
}

void GLAPIENTRY glCompressedTexImage3DARB(GLenum, GLint, GLenum, GLsizei, GLsizei, GLsizei, GLint, GLsizei,
                                          const void*) {
  StateSetError(GL_INVALID_OPERATION);
}

void GLAPIENTRY glCompressedTexSubImage3DARB(GLenum, GLint, GLint, GLint, GLint, GLsizei, GLsizei, GLsizei, GLenum,
                                             GLsizei, const void*) {
  StateSetError(GL_INVALID_OPERATION);
}

}  // namespace qm
