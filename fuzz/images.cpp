/*
 * Chooses pixel formats, types and sizes that mostly suit each other, and computes how many bytes
 * such images take. The rules build on other arguments of the same call: a texel format follows
 * the internal format, a pixel type follows the format, and a compressed size follows format,
 * width and height, so those have to be settled first. SubImageSide also asks GL about the level,
 * which takes a current context. The byte counts are worked out in doubles, so large sides do not
 * wrap as integers would.
 */
#include "fuzz/images.h"

#include <algorithm>
#include <cmath>

#include "fuzz/numbers.h"

namespace fuzz {
namespace {

bool Within(GLenum value, GLenum first, GLenum last) { return value >= first && value <= last; }

int Components(GLenum format) {
  if (format == GL_RGBA || format == GL_BGRA_EXT || format == GL_ABGR_EXT) return 4;
  if (format == GL_RGB || format == GL_BGR_EXT) return 3;
  if (format == GL_LUMINANCE_ALPHA) return 2;
  // The range also spans GL_RGB and GL_RGBA, so the tests above must come first. What is left has
  // one component, and an unknown format gives 0.
  return Within(format, GL_COLOR_INDEX, GL_LUMINANCE) || format == GL_INTENSITY;
}

// The result is a double because a bitmap takes an eighth of a byte per pixel. Packed types hold a
// whole pixel, so their size is not multiplied by the components, whereas GL_RGB in
// GL_UNSIGNED_SHORT gives 3 * 2 = 6. An unknown format or type gives 0.
double PixelBytes(GLenum format, GLenum type) {
  if (Components(format) == 0) return 0;
  switch (type) {
    case GL_BITMAP: return 1.0 / 8;
    case GL_UNSIGNED_BYTE_3_3_2_EXT: return 1;
    case GL_UNSIGNED_SHORT_4_4_4_4_EXT:
    case GL_UNSIGNED_SHORT_5_5_5_1_EXT: return 2;
    case GL_UNSIGNED_INT_8_8_8_8_EXT:
    case GL_UNSIGNED_INT_10_10_10_2_EXT: return 4;
    default: return Within(type, GL_BYTE, GL_FLOAT) ? Components(format) * ScalarTypeOf(type).bytes : 0;
  }
}

int BytesOfBlock(GLenum format) {
  constexpr int kS3tcBytes[] = {8, 8, 16, 8, 16, 16, 16};
  constexpr int kDxtBytes[] = {8, 8, 16, 16};
  // The subtraction is unsigned, so a format below the first wraps to a huge number and fails the
  // same test as one past the end.
  if (format - kFirstBlockFormat < std::size(kS3tcBytes)) return kS3tcBytes[format - kFirstBlockFormat];
  const GLenum dxt = format - GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
  return dxt < std::size(kDxtBytes) ? kDxtBytes[dxt] : 0;
}

double ColorFormat(Call& call) {
  static constexpr Run kRuns[] = {GL_RGBA,
                                  GL_RGB,
                                  GL_BGRA_EXT,
                                  GL_BGR_EXT,
                                  GL_ABGR_EXT,
                                  {GL_RED, GL_LUMINANCE_ALPHA},
                                  {GL_ALPHA, GL_LUMINANCE_ALPHA}};
  return PickFrom(call.step, kRuns);
}

}  // namespace

GLenum AnyInternalFormat(Step& step) {
  // 1 to 4 are the plain component counts of GL 1.0. The block formats run two past the last that
  // the client can give blocks in, and BytesOfBlock knows those two as well.
  static constexpr Run kRuns[] = {{1, 4},
                                  {GL_ALPHA, GL_LUMINANCE_ALPHA},
                                  {GL_ALPHA4, GL_INTENSITY16},
                                  {GL_RGB2_EXT, GL_RGBA16},
                                  {GL_RGB4, GL_RGBA8},
                                  {GL_COLOR_INDEX1_EXT, GL_COLOR_INDEX16_EXT},
                                  {kFirstBlockFormat, kLastBlockFormat + 2},
                                  {GL_COMPRESSED_ALPHA_ARB, GL_COMPRESSED_RGBA_ARB},
                                  {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT}};
  return PickFrom(step, kRuns);
}

double TexelFormat(Call& call) {
  const GLenum internalFormat = call.GetEnum("internalFormat");
  if (Within(internalFormat, GL_COLOR_INDEX1_EXT, GL_COLOR_INDEX16_EXT)) return GL_COLOR_INDEX;
  // Half the time the texels are ready-made blocks, which is told by a format equal to the
  // internal one.
  if (Within(internalFormat, kFirstBlockFormat, kLastBlockFormat) && call.step.OneIn(2)) return internalFormat;
  // One in eight gets a format that may well not suit the internal one, so refusals are tried too.
  return call.step.OneIn(8) ? call.step.Pick({GL_COLOR_INDEX, GL_COLOR_INDEX, GL_INTENSITY}) : ColorFormat(call);
}

double FramebufferFormat(Call& call) {
  return call.step.OneIn(3) ? call.step.Between(GL_COLOR_INDEX, GL_DEPTH_COMPONENT) : ColorFormat(call);
}

double PixelType(Call& call) {
  const GLenum format = call.GetEnum("format");
  const int kind = call.step.Below(5);
  if (kind < 2) return GL_UNSIGNED_BYTE;
  // A type that packs the format's components, or a bitmap for indices. Formats with neither, such
  // as GL_LUMINANCE, fall through to the plain types.
  if (kind == 2) {
    if (format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX) return GL_BITMAP;
    if (Components(format) == 3) return GL_UNSIGNED_BYTE_3_3_2_EXT;
    if (Components(format) == 4)
      return call.step.Between(GL_UNSIGNED_SHORT_4_4_4_4_EXT, GL_UNSIGNED_INT_10_10_10_2_EXT);
  }
  return call.step.Between(GL_BYTE, GL_FLOAT);
}

// Some have room for a border, whether or not the call will ask for one.
double TextureSide(Call& call) {
  // Mostly 1 to 32, and for one side in eight 1 to 2048.
  const int side = 1 << call.step.Below(call.step.OneIn(8) ? 12 : 6);
  return call.step.OneIn(8) ? side + 2 : side;
}

double SubImageSide(Call& call) {
  const bool across = call.parameter->name == "width";
  // GL counts both borders in the size of a level, while offset 0 is the first texel inside. A
  // side of 18 with a border of 1 leaves 18 - 1 - 0 = 17 texels from there to the far edge. An
  // offset past the edge makes the room negative, and it is passed on like that.
  const double room = LevelParameter(call, across ? GL_TEXTURE_WIDTH : GL_TEXTURE_HEIGHT) -
                      LevelParameter(call, GL_TEXTURE_BORDER) - call.Get(across ? "xoffset" : "yoffset");
  return call.step.OneIn(2) ? room : std::min<double>(room, call.step.Pick({1, 2, 3, 4, 4, 8, 13}));
}

double CompressedSize(Call& call) {
  // Whole images name their format internalFormat and sub-images name it format. One-dimensional
  // commands have no height and count as 1 high.
  return BlockBytes(Narrow<GLenum>(call.Get("format", call.Get("internalFormat"))), call.Get("width"),
                    call.Get("height", 1));
}

double ImageBytes(const Image& image, const PixelStore& store) {
  if (image.width <= 0 || image.height <= 0) return 0;
  const double pixelBytes = PixelBytes(image.format, image.type);
  const double rowLength = store.rowLength > 0 ? store.rowLength : image.width;
  const double rowBytes = std::ceil(rowLength * pixelBytes / store.alignment) * store.alignment;
  // The last row counts only up to its last pixel, without padding. GL_RGB in unsigned bytes, 5 by
  // 2 at an alignment of 4, has rows of 15 bytes padded to 16, so it takes 16 + 15 = 31.
  return (store.skipRows + image.height - 1) * rowBytes + std::ceil((store.skipPixels + image.width) * pixelBytes);
}

double BlockBytes(GLenum format, double width, double height, int lastLevel) {
  if (width <= 0 || height <= 0) return 0;
  // Rounding up keeps a level at one block at least, however small it gets. An 8 by 8 image with
  // levels 0 to 3 has 4 + 1 + 1 + 1 = 7 blocks, or 56 bytes at 8 bytes each.
  const auto blocks = [](double side, int level) { return std::ceil(std::ldexp(side, -level) / 4); };
  double count = 0;
  for (int level = 0; level <= lastLevel; ++level) count += blocks(width, level) * blocks(height, level);
  return count * BytesOfBlock(format);
}

GLint LevelParameter(const Call& call, GLenum name) {
  // GL writes nothing when it refuses the query, so this 0 is what the caller then gets. The GL
  // error it raises is left standing.
  GLint value = 0;
  glGetTexLevelParameteriv(call.GetEnum("target"), call.GetInt("level"), name, &value);
  return value;
}

}  // namespace fuzz
