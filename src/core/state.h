// The rasterization and fragment state as the GL commands store it, one record to an attribute group. The initial
// values are the GL's defaults, but for the few that depend on the pixel format (see CtxSetDefaults).
#pragma once

#include <array>
#include <cstdint>

#include "api/gl_enums.h"
#include "base/vector.h"

namespace qm {

struct PointState {
  float requestedSize = 1;
  float smoothSize = 1;  // brought into the supported range and granularity
  int integerSize = 1;
  bool attenuationActive = false;  // unless the coefficients are (1, 0, 0)
  float minSize = 0;
  float maxSize = 100;
  float fadeThreshold = 1;
  Vec3 attenuation{1, 0, 0};  // constant, linear, quadratic
};

struct LineState {
  float requestedWidth = 1;
  float smoothWidth = 1;  // brought into the supported range and granularity
  int integerWidth = 1;
  uint16_t stipplePattern = 0xFFFF;
  uint16_t stippleRepeat = 1;
};

struct PolygonState {
  GLenum frontMode = GL_FILL;
  GLenum backMode = GL_FILL;
  GLenum cullFace = GL_BACK;
  GLenum frontFace = GL_CCW;
  float offsetFactor = 0;
  float offsetUnits = 0;

  bool BothFilled() const { return frontMode == GL_FILL && backMode == GL_FILL; }
};

inline constexpr int kPolygonStippleSide = 32;

// In the client's row order, most significant bit first.
using PolygonStipple = std::array<uint8_t, kPolygonStippleSide * kPolygonStippleSide / 8>;

struct FogState {
  GLenum mode = GL_EXP;
  Color color{};            // 0..kColorScale
  uint8_t colorBytes[3]{};  // red, green and blue for the chip
  float density = 1;
  float start = 0;
  float end = 1;
  float scale = 0;  // 1 / (end - start), or 0 when they are equal; kept up only while the mode is GL_LINEAR
  float index = 0;
  GLenum coordinateSource = GL_FRAGMENT_DEPTH_EXT;
};

struct DepthState {
  GLenum func = GL_LESS;
  GLboolean writeMask = GL_TRUE;  // as given: any value but 0 is true
  double clearValue = 1;
};

// The reference, the masks and the clear value never have more bits than the stencil buffer.
struct StencilState {
  GLenum func = GL_ALWAYS;
  uint16_t clearValue = 0;
  uint16_t reference = 0;
  uint16_t valueMask = 0;
  uint16_t writeMask = 0;
  GLenum failOp = GL_KEEP;
  GLenum depthFailOp = GL_KEEP;
  GLenum depthPassOp = GL_KEEP;
};

struct FragmentState {
  GLenum alphaFunc = GL_ALWAYS;
  float alphaReference = 0;
  GLenum blendSrc = GL_ONE;
  GLenum blendDst = GL_ZERO;
  GLenum logicOp = GL_COPY;
  Color clearColor{};  // 0..1
  float clearIndex = 0;
  GLuint indexMask = 0;
  std::array<GLboolean, 4> colorMask{GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};  // red, green, blue, alpha, as given
  GLenum drawBuffer = GL_FRONT;  // in effect: GL_NONE, GL_FRONT, GL_BACK or GL_FRONT_AND_BACK
  GLenum requestedDrawBuffer = GL_FRONT;

  // Whether the colour mask turns off a channel that the pixel format has.
  bool MasksSomeChannel(bool hasAlpha) const {
    const auto [red, green, blue, alpha] = colorMask;
    return !red || !green || !blue || (!alpha && hasAlpha);
  }
};

struct HintState {
  GLenum perspectiveCorrection = GL_DONT_CARE;
  GLenum pointSmooth = GL_DONT_CARE;
  GLenum lineSmooth = GL_DONT_CARE;
  GLenum polygonSmooth = GL_DONT_CARE;
  GLenum fog = GL_DONT_CARE;
  GLenum clipVolume = GL_DONT_CARE;
};

// What the context knows of the drawable that it is bound to.
struct SurfaceState {
  int width = 0;
  int height = 0;
  bool yInverted = false;  // the surface's first row is the window's top row
  int yStep = 1;           // -1 when inverted
};

}  // namespace qm
