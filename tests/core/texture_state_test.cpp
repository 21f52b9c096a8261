// Texture names, bindings, parameters, environments and coordinate generation.
#include <array>

#include "tests/support/gl_test.h"
#include "tests/support/textures.h"

namespace {

using TextureStateTest = GlTest;
using Floats = std::array<GLfloat, 4>;

GLint Parameter(GLenum pname) {
  GLint value = -1;
  glGetTexParameteriv(GL_TEXTURE_2D, pname, &value);
  return value;
}

// Priorities are clamped to the range 0 to 1, so a result of -1 can only mean that the query wrote
// nothing.
GLfloat Priority() {
  GLfloat value = -1;
  glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, &value);
  return value;
}

TEST_F(TextureStateTest, NamesBecomeObjectsWhenBoundAndAreFreedByDeletion) {
  Open();
  std::array<GLuint, 3> names;
  glGenTextures(3, names.data());
  EXPECT_EQ(names, (std::array<GLuint, 3>{1, 2, 3}));
  // A generated name is merely reserved; binding it is what makes the object.
  EXPECT_FALSE(glIsTexture(2));
  // Binds the texture on both units and leaves unit 1 active, so that the deletion below has a
  // binding to clear on a unit that is not active.
  for (GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB}) {
    glActiveTextureARB(unit);
    glBindTexture(GL_TEXTURE_2D, 2);
  }
  EXPECT_TRUE(glIsTexture(2));
  // The first binding fixed the dimension of name 2, so it cannot serve as a 1D texture
  // afterwards.
  glBindTexture(GL_TEXTURE_1D, 2);
  EXPECT_GL_ERROR(GL_INVALID_OPERATION);
  // A name need not come from glGenTextures, and the largest one is as good as another.
  glBindTexture(GL_TEXTURE_1D, 0xFFFFFFFF);

  // Zero, a repeated name and the unused 77 are to be skipped without an error. Both real textures
  // fall back to binding 0.
  const GLuint doomed[] = {0, 0xFFFFFFFF, 0, 2, 2, 77};
  glDeleteTextures(6, doomed);
  EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_1D), 0);
  EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), 0);
  glActiveTextureARB(GL_TEXTURE0_ARB);
  EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), 0);
  glGenTextures(1, names.data());
  // Names 1 and 3 were never bound but are still reserved, so the freed 2 is the lowest one
  // available.
  EXPECT_EQ(names[0], 2u);
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

TEST_F(TextureStateTest, ParametersBelongToTheObjectWhicheverUnitSetsThem) {
  Open();
  const GLuint name = 7;
  glBindTexture(GL_TEXTURE_2D, name);
  glActiveTextureARB(GL_TEXTURE1_ARB);
  glBindTexture(GL_TEXTURE_2D, name);
  // An enum passed as a float is rounded to the nearest integer, so the extra 0.4 disappears.
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP + 0.4f);
  // Out of range on purpose: it is clamped to 0, which the other unit then reads from the same
  // object.
  const GLfloat priority = -1;
  glPrioritizeTextures(1, &name, &priority);
  glActiveTextureARB(GL_TEXTURE0_ARB);
  EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), static_cast<GLint>(GL_CLAMP));
  EXPECT_EQ(Priority(), 0);

  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), static_cast<GLint>(GL_REPEAT));
  // As an integer, a priority is a fraction of the 32-bit range: 2^30 / 2^31 is 0.5.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, 1 << 30);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  EXPECT_EQ(Priority(), 0.5f);

  glBindTexture(GL_TEXTURE_2D, name);
  EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), static_cast<GLint>(GL_CLAMP));
  EXPECT_EQ(Priority(), 0);
  // Texture 0 keeps everything but its priority.
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_T), static_cast<GLint>(GL_CLAMP));
  EXPECT_EQ(Priority(), 1);
}

TEST_F(TextureStateTest, OnlyACompleteTextureIsDrawnOrResident) {
  Open();
  const GLuint name = 1;
  UseTexture(name);
  // Draws with the texture and expects green if it takes part and white if it does not. Both
  // answers of the residence query must agree with the picture. The calls below build on one
  // another, so their order matters.
  const auto expectUsable = [&](bool usable, const char* when) {
    DrawTexture({0, 0, 4, 4});
    EXPECT_EQ(Present().At(1, 1), usable ? kGreen : kWhite) << when;
    // Neither GL_TRUE nor GL_FALSE, so the test also requires that the driver writes the entry,
    // even when the texture is resident.
    GLboolean resident = 2;
    EXPECT_EQ(glAreTexturesResident(1, &name, &resident), usable) << when;
    EXPECT_EQ(resident, usable) << when;
  };
  expectUsable(false, "without an image");
  EXPECT_EQ(Parameter(GL_TEXTURE_RESIDENT), 0);
  LoadImage2D(GL_RGBA8, 4, 1, Solid(kGreen));
  expectUsable(true, "with level 0");
  EXPECT_EQ(Parameter(GL_TEXTURE_RESIDENT), 1);
  // From here on the levels count. A 4 x 1 image needs 2 x 1 and 1 x 1 as well, which makes level
  // 2 the last.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  LoadImage2D(GL_RGBA8, 2, 1, Solid(kGreen), 1);
  expectUsable(false, "without the last level");
  LoadImage2D(GL_RGBA4, 1, 1, Solid(kGreen), 2);
  expectUsable(false, "with a last level of another format");
  LoadImage2D(GL_RGBA8, 1, 1, Solid(kGreen), 2);
  expectUsable(true, "with all levels");
  LoadImage2D(GL_RGBA8, 0, 0, Solid(kGreen));
  expectUsable(false, "with level 0 emptied");
  // The border takes both texels of each direction, 2 - 2 * 1 = 0, so there is no interior to
  // draw.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE, Bytes(16).data());
  expectUsable(false, "with nothing but a border");
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

TEST_F(TextureStateTest, APopRestoresBindingsAndTheirObjects) {
  Open();
  UseTexture(0);
  LoadImage2D(GL_RGBA8, 4, 4, Solid(kGreen));
  glActiveTextureARB(GL_TEXTURE1_ARB);
  glBindTexture(GL_TEXTURE_2D, 5);
  glPushAttrib(GL_TEXTURE_BIT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  // With 6 bound, the pop has to write the saved wrap mode into object 5 and not into whichever
  // object it finds on the unit.
  glBindTexture(GL_TEXTURE_2D, 6);
  glActiveTextureARB(GL_TEXTURE0_ARB);
  // Texture 0 has level 0 alone, so this filter makes it incomplete until the pop brings the old
  // one back.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
  // Draws with the changed state, so that the pop must also undo what a draw has already taken up.
  DrawTexture({0, 0, 4, 4});
  glPopAttrib();

  DrawTexture({0, 0, 4, 4});
  EXPECT_EQ(Present().At(1, 1), kGreen);
  glBindTexture(GL_TEXTURE_2D, 5);
  EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), static_cast<GLint>(GL_REPEAT));
  glActiveTextureARB(GL_TEXTURE1_ARB);
  EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), 5);
}

TEST_F(TextureStateTest, ASharedTextureOutlivesItsMaker) {
  Open();
  const HGLRC maker = wglCreateContext(dc());
  // Sharing comes first, so that the texture made below belongs to both contexts.
  ASSERT_TRUE(wglShareLists(context(), maker));
  wglMakeCurrent(dc(), maker);
  UseTexture(5);
  LoadImage2D(GL_RGBA8, 4, 4, Solid(kGreen));
  wglMakeCurrent(dc(), context());
  wglDeleteContext(maker);

  UseTexture(5);
  DrawTexture({0, 0, 4, 4});
  EXPECT_EQ(Present().At(1, 1), kGreen);
  const GLuint name = 5;
  glDeleteTextures(1, &name);
  // The deletion drops the last use of the texture, and its memory on the card must go with it,
  // though the context that loaded it is long gone.
  EXPECT_TRUE(machine().TextureBlocks().empty());
}

TEST_F(TextureStateTest, EnvironmentChoices) {
  const struct {
    GLenum pname;
    // The refused value is set after the accepted one, and the accepted one must survive it. For
    // GL_OPERAND2_RGB_ARB the accepted value equals the initial one, as the row has no second
    // legal choice to offer.
    GLint initial, accepted, refused;
    GLenum error = GL_INVALID_ENUM;
  } kCases[] = {
      {GL_TEXTURE_ENV_MODE, GL_MODULATE, GL_COMBINE_ARB, GL_ADD_SIGNED_ARB},
      {GL_COMBINE_RGB_ARB, GL_MODULATE, GL_INTERPOLATE_ARB, GL_DECAL},
      {GL_COMBINE_ALPHA_ARB, GL_MODULATE, GL_ADD_SIGNED_ARB, GL_BLEND},
      {GL_SOURCE0_RGB_ARB, GL_TEXTURE, GL_PRIMARY_COLOR_ARB, GL_TEXTURE0_ARB},
      {GL_SOURCE1_RGB_ARB, GL_PREVIOUS_ARB, GL_TEXTURE, 0},
      {GL_SOURCE2_ALPHA_ARB, GL_CONSTANT_ARB, GL_PREVIOUS_ARB, GL_INTERPOLATE_ARB},
      {GL_OPERAND1_RGB_ARB, GL_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA},
      {GL_OPERAND1_ALPHA_ARB, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_COLOR},
      {GL_OPERAND2_RGB_ARB, GL_SRC_ALPHA, GL_SRC_ALPHA, GL_SRC_COLOR},
      {GL_RGB_SCALE_ARB, 1, 4, 3, GL_INVALID_VALUE},
      {GL_ALPHA_SCALE, 1, 2, 0, GL_INVALID_VALUE},
  };
  Open();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pname);
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, c.pname, &value);
    EXPECT_EQ(value, c.initial);
    // Sets the value as a float and through the other environment target. It must be accepted
    // there and read back through GL_TEXTURE_ENV.
    glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, c.pname, static_cast<GLfloat>(c.accepted));
    EXPECT_GL_ERROR(GL_NO_ERROR);
    glTexEnvi(GL_TEXTURE_ENV, c.pname, c.refused);
    EXPECT_GL_ERROR(c.error);
    glGetTexEnviv(GL_TEXTURE_ENV, c.pname, &value);
    EXPECT_EQ(value, c.accepted);
  }
}

TEST_F(TextureStateTest, ColoursAreClampedAndPlanesTransformed) {
  Open({.bits = 16, .untouched = true});
  Floats floats;
  std::array<GLint, 4> integers = {1 << 30, -5, 0, INT32_MAX};
  glTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, integers.data());
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, floats.data());
  // 2^30 of 2^31 gives 0.5, the negative value is clamped to 0, and INT32_MAX gives exactly 1. The
  // 16-bit display must not cost precision.
  EXPECT_EQ(floats, (Floats{0.5f, 0, 0, 1}));
  glTexParameterfv(GL_TEXTURE_1D, GL_TEXTURE_BORDER_COLOR, Floats{2, 0.5f, -1, 0}.data());
  glGetTexParameteriv(GL_TEXTURE_1D, GL_TEXTURE_BORDER_COLOR, integers.data());
  // The 2 is clamped to 1, which reads back as 2147482496, a little less than INT32_MAX; 0.5 gives
  // exactly half of that.
  EXPECT_EQ(integers, (std::array{2147482496, 1073741248, 0, 0}));
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_LOD_BIAS_EXT, -40.75f);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_LOD_BIAS_EXT, integers.data());
  // The bias is cut towards zero, whereas the plane below is rounded: 1.5 to 2 and -2.5 to -3.
  EXPECT_EQ(integers[0], -40);

  glTranslatef(2, 0, 0);
  glTexGenfv(GL_S, GL_EYE_PLANE, Floats{1, 0, 0, 0}.data());
  glGetTexGenfv(GL_S, GL_EYE_PLANE, floats.data());
  // An eye plane is multiplied by the inverse of the modelview matrix when it is set. Moving by 2
  // along x turns the plane x = 0 into x - 2 = 0.
  EXPECT_EQ(floats, (Floats{1, 0, 0, -2}));
  glTexGendv(GL_Q, GL_OBJECT_PLANE, std::array{1.5, -2.5, 0.25, 4.0}.data());
  glGetTexGeniv(GL_Q, GL_OBJECT_PLANE, integers.data());
  EXPECT_EQ(integers, (std::array{2, -3, 0, 4}));
  glGetTexGenfv(GL_T, GL_OBJECT_PLANE, floats.data());
  EXPECT_EQ(floats, (Floats{0, 1, 0, 0}));
}

TEST_F(TextureStateTest, ATextureMatrixIsTakenUpWhenItsUnitComesIntoEffect) {
  for (Path path : kPaths) {
    Open({.path = path});
    SetColor(kWhite);
    UseTexture();
    glMatrixMode(GL_TEXTURE);
    glScalef(0, 1, 1);  // every s becomes 0, on the red texel
    glMatrixMode(GL_MODELVIEW);
    // The texture is incomplete here, so its unit has no effect while the matrix is already
    // changed. Loading the image then brings the unit in with no further matrix command to
    // announce it.
    glRecti(0, 0, 64, 64);  // while the texture has no image
    LoadImage2D(GL_RGBA8, 2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000 : 0xFF00FF00; });
    DrawTexture({0, 0, 64, 64});
    // Without the matrix, x = 48 of 64 would lie in the right half of the texture, on the green
    // texel.
    EXPECT_EQ(ReadBack().At(48, 32), kRed) << path;
  }
}

TEST_F(TextureStateTest, BadArgumentsAreRefused) {
  // Static, because the lambdas below become plain function pointers and cannot capture locals.
  // Name 9 never becomes a texture, which is why asking for its residence is an error.
  static GLuint name = 9;
  static GLboolean resident;
  const std::pair<GLenum, void (*)()> kCases[] = {
      {GL_INVALID_ENUM, [] { glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP); }},
      {GL_INVALID_ENUM, [] { glTexGeni(GL_Q + 1, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR); }},
      {GL_INVALID_ENUM, [] { glTexGenf(GL_S, GL_EYE_PLANE, 1); }},
      {GL_INVALID_ENUM, [] { glTexParameteri(GL_PROXY_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP); }},
      {GL_INVALID_ENUM, [] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR_MIPMAP_LINEAR); }},
      {GL_INVALID_ENUM, [] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_LINEAR); }},
      {GL_INVALID_ENUM, [] { glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, 1); }},
      {GL_INVALID_ENUM, [] { glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, 1); }},
      {GL_INVALID_ENUM, [] { glTexEnvi(GL_TEXTURE_2D, GL_TEXTURE_ENV_MODE, GL_ADD); }},
      {GL_INVALID_ENUM, [] { glBindTexture(GL_PROXY_TEXTURE_2D, 1); }},
      {GL_INVALID_VALUE, [] { glGenTextures(-1, &name); }},
      {GL_INVALID_VALUE, [] { glDeleteTextures(-1, &name); }},
      {GL_INVALID_VALUE, [] { glAreTexturesResident(1, &name, &resident); }},
  };
  Open();
  for (size_t i = 0; i < std::size(kCases); ++i) {
    kCases[i].second();
    EXPECT_EQ(glGetError(), kCases[i].first) << "case " << i;
  }
}

}  // namespace
