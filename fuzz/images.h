// Pixel rectangles and texture images: formats and sizes that suit each other, and the bytes that they take. This is
// worked out apart from the driver, as the check on it.
#pragma once

#include "fuzz/call.h"

namespace fuzz {

// The formats of GL_KORVANE_s3tc that the client can give ready-made blocks in.
inline constexpr GLenum kFirstBlockFormat = 0x83A0, kLastBlockFormat = 0x83A4;

GLenum AnyInternalFormat(Step& step);

// --- Rules for numbers

double TexelFormat(Call& call);
double FramebufferFormat(Call& call);
double PixelType(Call& call);
double TextureSide(Call& call);
double SubImageSide(Call& call);
double CompressedSize(Call& call);

// --- Sizes

struct Image {
  double width, height;
  GLenum format, type;
};

// Up to the last byte of the last pixel. 0 for an image that the driver has to refuse.
double ImageBytes(const Image& image, const PixelStore& store);

// Of the levels from 0 to `lastLevel`, one after the other. 0 for a format that is not made of blocks.
double BlockBytes(GLenum format, double width, double height, int lastLevel = 0);

// Of the level that the call names; 0 if the driver does not say.
GLint LevelParameter(const Call& call, GLenum name);

}  // namespace fuzz
