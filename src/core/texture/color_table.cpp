/*
 * Defines, fills, copies and reads back the colour tables that texture objects carry. A load
 * passes through the argument checks, then DefineTable, which sets the format and makes room, then
 * StoreEntries, which converts the client's data to unsigned bytes, and ends with
 * TexHwLoadPalette. A proxy stops after its definition, because it keeps only a format and a
 * width. The load functions use the bound object without testing it, so the matching check must
 * have accepted the target first.
 */
#include "core/texture/color_table.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/command.h"
#include "core/memory.h"
#include "core/query/convert.h"
#include "core/texture/command_support.h"
#include "core/texture/texture.h"
#include "hw/texture/palette.h"
#include "soft/pixel/convert.h"
#include "soft/pixel/image.h"

namespace qm {
namespace {

// Measured in the client's type.
constexpr int kMaxTableBytes = 32768;

// Judges the command's enumerant, so a command can tell a proxy before it has looked up any
// object.
bool IsProxyTarget(GLenum target) { return target == GL_PROXY_TEXTURE_1D || target == GL_PROXY_TEXTURE_2D; }

// The accepted types are the consecutive enumerants from GL_BYTE to GL_FLOAT, which leaves out
// GL_BITMAP and the packed pixel types.
GLenum CheckClientFormat(GLenum format, GLenum type) {
  return PixIsColorFormat(format) && IsInRange(type, GL_BYTE, GL_FLOAT) ? GL_NO_ERROR : GL_INVALID_ENUM;
}

// Gives the table its format and width, and room for the entries. False, and no change, after GL_OUT_OF_MEMORY.
[[nodiscard]] bool DefineTable(const GLContext& ctx, TexObj& owner, GLenum internalFormat, GLsizei width) {
  ColorTable& table = owner.colorTable;
  const PaletteFormat* format = TexHwChoosePaletteFormat(internalFormat);
  // One byte is kept for each component, so 256 entries of four components need 1024 bytes. A
  // proxy or an unknown format needs none and so never allocates.
  const size_t bytes = format && !IsProxy(owner.target) ? width * format->components : 0;
  if (bytes > table.entries.size()) {
    auto entries = AllocAligned32<uint8_t>(ctx, bytes);
    if (!entries) return Refuse(GL_OUT_OF_MEMORY, false);
    // Earlier bytes survive the growth. A definition with null data writes no entries, so it
    // leaves those bytes in place.
    std::ranges::copy(table.entries, entries.begin());
    table.entries = std::move(entries);
  }
  table.internalFormat = internalFormat;
  table.format = format;
  // Without a format the width is forced to 0, whatever the caller asked for. Readers rely on
  // this: a width other than 0 means that the format is not null.
  table.width = format ? width : 0;
  return true;
}

// The table must have a format by now. The whole table is described as one row and start is
// skipped within it, so a start of 16 leaves the first 16 entries untouched.
void UseTableAsDestination(PixelSpan& span, const ColorTable& table, GLsizei start) {
  span.dst.SetPacked(table.format->baseFormat, GL_UNSIGNED_BYTE, table.entries.data(), table.width);
  span.dst.skipPixels = start;
}

// Colour tables know no pixel transfer.
void Convert(GLContext& ctx, PixelSpan& span, bool bufferUnits) {
  // Both ends of the span must be described before this is called, since the two layouts are
  // computed from them.
  PixComputeSrcLayout(span);
  PixComputeDstLayout(span);
  span.bufferUnits = bufferUnits;
  static_cast<void>(PixConvertImage(ctx, span, false));
}

void StoreEntries(GLContext& ctx, TexObj& owner, GLsizei start, GLsizei count, GLenum format, GLenum type,
                  const void* data, bool packed) {
  if (count > 0 && data) {
    PixelSpan span;
    PixInitUnpackSpan(ctx, span, count, 1, format, type, data, packed);
    UseTableAsDestination(span, owner.colorTable, start);
    Convert(ctx, span, /*bufferUnits=*/false);
  }
  // The palette is loaded even when no entries were copied, because DefineTable may just have
  // changed the format and the width.
  TexHwLoadPalette(ctx, owner);
}

// Nothing after an error.
std::optional<GLint> ColorTableGetParam(GLContext& ctx, GLenum target, GLenum pname) {
  const TexObj* owner = TexBoundObject(ctx, target);
  if (!owner) return Refuse(GL_INVALID_ENUM, std::nullopt);
  const ColorTable& table = owner->colorTable;
  // An undefined table has no format to ask, so its component sizes are all reported as 0.
  const ComponentSizes sizes = table.format ? table.format->sizes : ComponentSizes{};
  switch (pname) {
    case GL_COLOR_TABLE_FORMAT_EXT: return table.internalFormat;
    case GL_COLOR_TABLE_WIDTH_EXT: return table.width;
    case GL_COLOR_TABLE_RED_SIZE_EXT: return sizes.red;
    case GL_COLOR_TABLE_GREEN_SIZE_EXT: return sizes.green;
    case GL_COLOR_TABLE_BLUE_SIZE_EXT: return sizes.blue;
    case GL_COLOR_TABLE_ALPHA_SIZE_EXT: return sizes.alpha;
    case GL_COLOR_TABLE_LUMINANCE_SIZE_EXT: return sizes.luminance;
    case GL_COLOR_TABLE_INTENSITY_SIZE_EXT: return sizes.intensity;
    default: return Refuse(GL_INVALID_ENUM, std::nullopt);
  }
}

template <class Out>
void GetColorTableParameter(GLenum target, GLenum pname, Out* out) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // Nothing is written after an error or to a null pointer.
  if (const auto value = ColorTableGetParam(ctx, target, pname); value && out) *out = QueryInteger<Out>(*value);
}

}  // namespace

// The order of the tests decides which error wins: target and internal format first, then the
// width, then the size, and the client's format and type last.
GLenum ColorTableCheckArgs(GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type) {
  const PaletteFormat* stored = TexHwChoosePaletteFormat(internalFormat);
  if (!TexTargetOf(target) || !stored) return GL_INVALID_ENUM;
  if (!IsPowerOfTwoOrZero(width)) return GL_INVALID_VALUE;
  // The product is taken in 64 bits so that a huge width cannot wrap round and pass. With four
  // components of GL_FLOAT, 2048 entries make exactly 32768 bytes and fit, while 4096 entries do
  // not.
  if (int64_t{width} * stored->components * PixBytesPerElement(type) > kMaxTableBytes) return GL_TABLE_TOO_LARGE;
  return CheckClientFormat(format, type);
}

// Whether the range lies inside the table is not decided here, because that depends on the bound
// object. ColorSubTableLoad tests it.
GLenum ColorSubTableCheckArgs(GLenum target, GLsizei start, GLsizei count, GLenum format, GLenum type) {
  if (!BindableTexTargetOf(target)) return GL_INVALID_ENUM;
  if (start < 0 || count < 0) return GL_INVALID_VALUE;
  return CheckClientFormat(format, type);
}

void ColorTableLoad(GLContext& ctx, GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type,
                    const void* data, bool packed) {
  TexObj& owner = *TexBoundObject(ctx, target);
  if (!DefineTable(ctx, owner, internalFormat, width) || IsProxy(owner.target)) return;
  StoreEntries(ctx, owner, 0, width, format, type, data, packed);
}

void ColorSubTableLoad(GLContext& ctx, GLenum target, GLsizei start, GLsizei count, GLenum format, GLenum type,
                       const void* data, bool packed) {
  TexObj& owner = *TexBoundObject(ctx, target);
  // Subtracting avoids the overflow that start + count could cause. In a table of 256 entries a
  // start of 250 leaves room for 6, so a count of 10 is refused. A start beyond the end makes the
  // difference negative and fails even with a count of 0.
  if (count > owner.colorTable.width - start) return StateSetError(GL_INVALID_VALUE);
  if (count > 0) StoreEntries(ctx, owner, start, count, format, type, data, packed);
}

void GLAPIENTRY glColorTableEXT(GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type,
                                const void* data) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  const GLenum error = ColorTableCheckArgs(target, internalFormat, width, format, type);
  // A proxy that is too large is an answer and not an error. Failed is not called for it, so
  // nothing is recorded, and the load goes on with internal format 0, which leaves the proxy with
  // a width of 0 for the application to query.
  const bool proxyTooLarge = error == GL_TABLE_TOO_LARGE && IsProxyTarget(target);
  if (!proxyTooLarge && Failed(error)) return;
  ColorTableLoad(ctx, target, proxyTooLarge ? 0 : internalFormat, width, format, type, data, false);
}

void GLAPIENTRY glColorSubTableEXT(GLenum target, GLsizei start, GLsizei count, GLenum format, GLenum type,
                                   const void* data) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  ctx.procs.flush(ctx);
  if (Failed(ColorSubTableCheckArgs(target, start, count, format, type))) return;
  ColorSubTableLoad(ctx, target, start, count, format, type, data, false);
}

void GLAPIENTRY glCopyColorTableEXT(GLenum target, GLenum internalFormat, GLint x, GLint y, GLsizei width) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // The framebuffer has no client format, so GL_RGBA and GL_FLOAT stand in for one. The size limit
  // is therefore measured as if the data were floats.
  if (Failed(ColorTableCheckArgs(target, internalFormat, width, GL_RGBA, GL_FLOAT))) return;
  if (IsProxyTarget(target)) return StateSetError(GL_INVALID_ENUM);

  // The read state has to be brought up to date before the span is set up from the framebuffer.
  ValidateForFramebufferRead(ctx);
  TexObj& owner = *TexBoundObject(ctx, target);
  if (!DefineTable(ctx, owner, internalFormat, width)) return;
  PixelSpan span;
  PixInitFramebufferSpan(ctx, span, x, y, width, 1);
  // The destination points into the table's entries, so it can be set only after DefineTable,
  // which may have replaced them.
  UseTableAsDestination(span, owner.colorTable, 0);
  PixCopyFramebufferToImage(ctx, span);
  TexHwLoadPalette(ctx, owner);
}

void GLAPIENTRY glGetColorTableEXT(GLenum target, GLenum format, GLenum type, void* data) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  const TexObj* owner = TexBoundObject(ctx, target);
  if (!owner || IsProxy(owner->target)) return StateSetError(GL_INVALID_ENUM);
  const ColorTable& table = owner->colorTable;
  // A bad format or type is reported even when the table is empty. The width test also keeps the
  // null format of an undefined table from being used below.
  if (Failed(CheckClientFormat(format, type)) || table.width == 0 || !data) return;

  PixelSpan span;
  PixInitPackSpan(ctx, span, table.width, 1, format, type, data);
  // Here the table is the source and the client's memory the destination, the reverse of a load.
  PixSetTexelFormat(span, table.width, table.format->baseFormat, table.entries.data());
  Convert(ctx, span, /*bufferUnits=*/true);
}

void GLAPIENTRY glGetColorTableParameterfvEXT(GLenum target, GLenum pname, GLfloat* out) {
  GetColorTableParameter(target, pname, out);
}

void GLAPIENTRY glGetColorTableParameterivEXT(GLenum target, GLenum pname, GLint* out) {
  GetColorTableParameter(target, pname, out);
}

}  // namespace qm
