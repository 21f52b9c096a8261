// The compile entries of texture images and colour tables. They check what they need in order to capture the data; the
// rest is checked when the list runs, against the texture that is bound then.
#include "core/texture/color_table.h"
#include "core/texture/image_playback.h"
#include "dlist/compile_entries.h"
#include "dlist/image_record.h"

namespace qm {
namespace {

// A border other than 0 or 1 records GL_INVALID_VALUE in the list and answers false, on which the
// callers return without recording a load. The sub-image entries have no border and rely on the
// default of 0.
bool AcceptTexels(const ClientImage& image, GLint border = 0) {
  if (border == 0 || border == 1)
    return ListAcceptImage(image, PixIsColorFormat(image.format) || image.format == GL_COLOR_INDEX);
  ListRecordError(GL_INVALID_VALUE);
  return false;
}

// Wraps a command that changes a texture, which drawing that is still queued may use.
template <class Command>
auto AfterFlush(const Command& command) {
  // The command is copied into the closure, because it runs when the list is played, after the
  // compile entry and its locals are gone.
  return [command](GLContext& ctx, const void* data) {
    // Tested at playback, since the list may be called between glBegin and glEnd; the texture is
    // then left as it was. The flush has to stand before the command, or queued drawing would
    // sample the new contents.
    if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
    ctx.procs.flush(ctx);
    command(ctx, data);
  };
}

}  // namespace

void GLAPIENTRY ListCompileTexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLint border,
                                      GLenum format, GLenum type, const void* pixels) {
  // Proxy targets are carried out at once through the ordinary entry, and nothing goes into the
  // list.
  if (target == GL_PROXY_TEXTURE_1D)
    return glTexImage1D(target, level, internalFormat, width, border, format, type, pixels);
  const ClientImage image{width, 1, format, type, pixels};
  if (!AcceptTexels(image, border)) return;
  // The arguments are captured by value. The body does not name pixels, so the client's pointer is
  // not captured, and the texels come in through packed at playback.
  const auto load = [=](GLContext& ctx, const void* packed) {
    TexImage1DExec(ctx, target, level, internalFormat, width, border, format, type, packed);
  };
  ListRecordWithImage(image, AfterFlush(load));
}

void GLAPIENTRY ListCompileTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                                      GLint border, GLenum format, GLenum type, const void* pixels) {
  if (target == GL_PROXY_TEXTURE_2D) {
    return glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
  }
  const ClientImage image{width, height, format, type, pixels};
  if (!AcceptTexels(image, border)) return;
  const auto load = [=](GLContext& ctx, const void* packed) {
    TexImage2DExec(ctx, target, level, internalFormat, width, height, border, format, type, packed);
  };
  ListRecordWithImage(image, AfterFlush(load));
}

void GLAPIENTRY ListCompileTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format,
                                         GLenum type, const void* pixels) {
  // A one-dimensional image is described as a single row. The offset is not examined here, as its
  // range depends on the texture bound at playback.
  const ClientImage image{width, 1, format, type, pixels};
  if (!AcceptTexels(image)) return;
  const auto load = [=](GLContext& ctx, const void* packed) {
    TexSubImage1DExec(ctx, target, level, xoffset, width, format, type, packed);
  };
  ListRecordWithImage(image, AfterFlush(load));
}

void GLAPIENTRY ListCompileTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                         GLsizei height, GLenum format, GLenum type, const void* pixels) {
  const ClientImage image{width, height, format, type, pixels};
  if (!AcceptTexels(image)) return;
  const auto load = [=](GLContext& ctx, const void* packed) {
    TexSubImage2DExec(ctx, target, level, xoffset, yoffset, width, height, format, type, packed);
  };
  ListRecordWithImage(image, AfterFlush(load));
}

void GLAPIENTRY ListCompileColorTableEXT(GLenum target, GLenum internalFormat, GLsizei width, GLenum format,
                                         GLenum type, const void* data) {
  // This test concerns a primitive open while compiling and sets the error at once; the one in
  // AfterFlush concerns a primitive open when the list is played.
  if (InsideBeginEnd(CurrentContext())) return StateSetError(GL_INVALID_OPERATION);
  const bool proxy = target == GL_PROXY_TEXTURE_1D || target == GL_PROXY_TEXTURE_2D;
  const GLenum error = ColorTableCheckArgs(target, internalFormat, width, format, type);
  // An oversized table is no error on a proxy target: the command is still recorded, with internal
  // format 0. On another target the same code is recorded as an error. The change must come before
  // load is made, which captures internalFormat by value.
  if (error == GL_TABLE_TOO_LARGE && proxy) {
    internalFormat = 0;  // empties the proxy's table
  } else if (error != GL_NO_ERROR) {
    return ListRecordError(error);
  }
  const auto load = [=](GLContext& ctx, const void* packed) {
    ColorTableLoad(ctx, target, internalFormat, width, format, type, packed, /*packed=*/true);
  };
  // A proxy's image is given width 0, so it describes no texels, while load still carries the real
  // width. Unlike the image proxies above, this command does go into the list.
  ListRecordWithImage({proxy ? 0 : width, 1, format, type, data}, AfterFlush(load));
}

void GLAPIENTRY ListCompileColorSubTableEXT(GLenum target, GLsizei start, GLsizei count, GLenum format, GLenum type,
                                            const void* data) {
  if (InsideBeginEnd(CurrentContext())) return StateSetError(GL_INVALID_OPERATION);
  // GL_NO_ERROR is 0, so the condition holds just for a real error.
  if (const GLenum error = ColorSubTableCheckArgs(target, start, count, format, type)) return ListRecordError(error);
  const auto load = [=](GLContext& ctx, const void* packed) {
    ColorSubTableLoad(ctx, target, start, count, format, type, packed, /*packed=*/true);
  };
  ListRecordWithImage({count, 1, format, type, data}, AfterFlush(load));
}

void GLAPIENTRY ListCompileCompressedTexImage2DARB(GLenum target, GLint level, GLenum internalFormat, GLsizei width,
                                                   GLsizei height, GLint border, GLsizei imageSize, const void* data) {
  if (target == GL_PROXY_TEXTURE_2D) {
    return glCompressedTexImage2DARB(target, level, internalFormat, width, height, border, imageSize, data);
  }
  // The check precedes the copy because imageSize is also the number of bytes taken from data.
  const GLenum error =
      TexCompressedImageCheckArgs(CurrentContext(), target, level, internalFormat, width, height, border, imageSize);
  if (error != GL_NO_ERROR) return ListRecordError(error);
  const auto load = [=](GLContext& ctx, const void* blocks) {
    TexCompressedImage2D(ctx, target, level, internalFormat, width, height, border, imageSize, blocks);
  };
  // Compressed blocks are recorded by pointer and byte count, without a ClientImage, as no pixel
  // format and type describe them.
  ListRecordWithCopy(data, imageSize, AfterFlush(load));
}

void GLAPIENTRY ListCompileCompressedTexSubImage2DARB(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                                      GLsizei width, GLsizei height, GLenum format, GLsizei imageSize,
                                                      const void* data) {
  const GLenum error =
      TexCompressedSubImageCheckArgs(target, level, xoffset, yoffset, width, height, format, imageSize);
  if (error != GL_NO_ERROR) return ListRecordError(error);
  const auto load = [=](GLContext& ctx, const void* blocks) {
    TexCompressedSubImage2D(ctx, target, level, xoffset, yoffset, width, height, format, imageSize, blocks);
  };
  ListRecordWithCopy(data, imageSize, AfterFlush(load));
}

}  // namespace qm
