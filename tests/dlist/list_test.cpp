// Compiling, calling and sharing display lists.
#include <functional>

#include "sim/loader/driver.h"
#include "tests/core/state_cases.h"
#include "tests/support/images.h"
#include "tests/support/textures.h"

namespace {

// Runs `commands` once, between glNewList and glEndList. Client values they read are therefore
// those of compile time, and commands that lists do not record take effect right here.
void Compile(GLuint name, const std::function<void()>& commands, GLenum mode = GL_COMPILE) {
  glNewList(name, mode);
  commands();
  glEndList();
}

// Matrices are stored column by column, so element 12 is the x of the translation.
double TranslationX() { return GetDoubles(GL_MODELVIEW_MATRIX)[12]; }

// Collects the position, colour and texture coordinates of what `commands` draw, so that two runs
// can be compared without a picture. The buffer has to be set before the mode changes. Leaving
// feedback mode returns the number of values written; the commands must stay within 4096, since an
// overflow returns a negative count.
std::vector<GLfloat> Feedback(const std::function<void()>& commands) {
  std::vector<GLfloat> buffer(4096);
  glFeedbackBuffer(4096, GL_4D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  commands();
  buffer.resize(glRenderMode(GL_RENDER));
  return buffer;
}

// At namespace scope because the callback is given the table and nothing that could lead to a
// counter.
int tableUpdates = 0;
void GLAPIENTRY CountTableUpdate(const qm::DispatchTable*) { ++tableUpdates; }

// Starts from zeros, so that a parameter with fewer than four values can be compared whole:
// GL_COLOR_INDEXES fills three and leaves the last at 0.
std::array<GLfloat, 4> Material(GLenum face, GLenum pname) {
  std::array<GLfloat, 4> values{};
  glGetMaterialfv(face, pname, values.data());
  return values;
}

// Clears, and draws the left half green with a quad that has two of its vertices before `middle` and two after.
void LeftHalfAround(const std::function<void()>& middle) {
  ClearTo(kBlack);
  SetColor(kGreen);
  glBegin(GL_QUADS);
  glVertex2i(0, 0), glVertex2i(32, 0);
  middle();
  glVertex2i(32, 64), glVertex2i(0, 64);
  glEnd();
}

}  // namespace

using ListTest = GlTest;

TEST_F(ListTest, StateChangesTakeEffectWhenTheyRun) {
  for (GLenum mode : {GL_COMPILE, GL_COMPILE_AND_EXECUTE}) {
    Open({.untouched = true});
    // Saved so that the changes GL_COMPILE_AND_EXECUTE makes at once can be undone before the list
    // is called. Otherwise the second check would pass without the list doing anything.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glNewList(7, mode);
    for (const StateCase& state : StateCases()) {
      state.change();
      // With GL_COMPILE the state must not move while the command is recorded; with
      // GL_COMPILE_AND_EXECUTE it changes at once.
      EXPECT_EQ(GetDoubles(state.pname), mode == GL_COMPILE ? state.before : state.after) << std::hex << state.pname;
    }
    EXPECT_EQ(GetInteger(GL_LIST_INDEX), 7);
    glEndList();
    EXPECT_EQ(GetInteger(GL_LIST_INDEX), 0);
    // The mode is still reported after glEndList, whereas the index has gone back to 0.
    EXPECT_EQ(GetInteger(GL_LIST_MODE), static_cast<GLint>(mode));
    glPopAttrib();
    glCallList(7);
    // A separate loop after the whole list has run, so no state case may disturb the value of
    // another.
    for (const StateCase& state : StateCases())
      EXPECT_EQ(GetDoubles(state.pname), state.after) << std::hex << state.pname;
    EXPECT_GL_ERROR(GL_NO_ERROR);
  }
}

TEST_F(ListTest, GeometryIsTheSameAsGivenDirectlyAndNoLongerTheClients) {
  Open({.untouched = true});
  // The scene reads its coordinates from here in both runs. Clearing the vector after compiling
  // shows whether the list kept copies.
  std::vector<GLdouble> data;
  const auto scene = [&] {
    glPushMatrix();
    // Scales by 0.1 and moves by -0.5, which brings coordinates from 1 to 9 to between -0.4 and
    // 0.4, inside the clip volume.
    glMultMatrixd(Values({0.1, 0.0, 0.0, 0.0, 0.0, 0.1, 0.0, 0.0, 0.0, 0.0, 0.1, 0.0, -0.5, -0.5, 0.0, 1.0}));
    // The temporary array dies at the end of the statement, so recording must copy the values and
    // not the pointer.
    glColor3usv(Values<GLushort>({1000, 20000, 60000}));
    glRectdv(&data[0], &data[4]);
    glRectsv(Values<GLshort>({1, 2}), Values<GLshort>({5, 7}));
    // Keeps x up to 6. The line loop below runs through (3,4), (5,6), (7,8) and (9,1), so it is
    // cut, and clipping is part of the comparison.
    glClipPlane(GL_CLIP_PLANE1, Values({-1.0, 0.0, 0.0, 6.0}));
    glEnable(GL_CLIP_PLANE1);
    glVertexPointer(2, GL_DOUBLE, 0, data.data());
    glEnable(GL_VERTEX_ARRAY);
    glDrawArrays(GL_LINE_LOOP, 1, 4);
    // Indices 2 and 0 pick the points (5,6) and (1,2). Both the indices and the vertices must be
    // fetched while compiling.
    glDrawElements(GL_POINTS, 2, GL_UNSIGNED_BYTE, Values<GLubyte>({2, 0}));
    glDisable(GL_CLIP_PLANE1);
    glMap1d(GL_MAP1_VERTEX_3, 0, 1, 4, 3, data.data());
    // The highest value read is 3 + 6 + 2 = 11, so this map, like the one before it, uses exactly
    // the 12 values of `data`.
    glMap2d(GL_MAP2_VERTEX_3, 0, 1, 3, 2, 0, 2, 6, 2, data.data());
    glEnable(GL_MAP1_VERTEX_3);
    glEnable(GL_MAP2_VERTEX_3);
    glBegin(GL_POINTS);
    glTexCoord4sv(Values<GLshort>({1, 2, 3, 4}));
    glEvalCoord1d(0.25);
    glEvalCoord2fv(Values({0.5f, 0.75f}));
    glVertex4iv(Values({2, 4, 6, 2}));
    glEnd();
    // Puts the current texture coordinates back to their initial values. Without it the second run
    // would start from (1, 2, 3, 4) and record other values for the rectangles.
    glTexCoord1f(0);
    glPassThrough(5);
    glPopMatrix();
  };
  data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 5, 2};
  const std::vector<GLfloat> direct = Feedback(scene);
  // Guards against two runs that agree because hardly anything was drawn.
  ASSERT_GT(direct.size(), 200u);
  Compile(1, scene);
  data.assign(data.size(), 0);
  EXPECT_EQ(Feedback([] { glCallList(1); }), direct);
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

TEST_F(ListTest, ImagesAreUnpackedWhenTheyAreCompiled) {
  Open();
  std::vector<GLubyte> bytes(4096);
  // The term i / 7 shifts the pattern as it goes on, so rows read from a wrong offset do not look
  // alike.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = i * 37 + i / 7;
  const auto scene = [&] {
    ClearTo(kBlack);
    glRasterPos2i(2, 2);
    glDrawPixels(5, 3, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4_EXT, bytes.data());
    // The origin of -10 lifts the bitmap 10 pixels above the raster position, clear of the 3 rows
    // of pixels drawn there.
    glBitmap(11, 4, 0, -10, 0, 0, bytes.data());
    glPolygonStipple(bytes.data());
    glEnable(GL_POLYGON_STIPPLE);
    glRecti(20, 0, 60, 20);
    glDisable(GL_POLYGON_STIPPLE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glColorTableEXT(GL_TEXTURE_2D, GL_RGBA8, 256, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    glColorSubTableEXT(GL_TEXTURE_2D, 8, 100, GL_BGR_EXT, GL_UNSIGNED_BYTE, bytes.data());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 8, 8, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, bytes.data());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 2, 3, 4, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, bytes.data() + 9);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLES);
    for (const auto& [s, t] : {std::pair{0, 0}, {2, 0}, {0, 2}}) glTexCoord2i(s, t), glVertex2i(s * 16, 30 + t * 16);
    glEnd();
    glDisable(GL_TEXTURE_2D);
  };
  // These settings describe the client's memory at the moment of compiling. A list that is called
  // later has to ignore whatever they have become.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 64);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_TRUE);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
  scene();
  const sim::Image direct = Present();
  // At least 801 of the 4096 pixels must be drawn, so that comparing two nearly empty pictures
  // cannot pass.
  ASSERT_LT(direct.Count(kBlack), 64 * 64 - 800);
  Compile(1, scene);

  bytes.assign(bytes.size(), 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 2);
  // Runs the scene from the cleared bytes and with another row offset. This replaces the texture,
  // the table and the stipple, so the list cannot succeed by finding the old ones still in place.
  scene();
  glCallList(1);
  EXPECT_TRUE(SameImage(Present(), direct));
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

TEST_F(ListTest, CompressedImagesAreCheckedAgainstTheTextureBoundWhenTheyRun) {
  Open();
  constexpr GLenum kDxt1 = GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
  // An 8 x 8 DXT1 image has four blocks of 8 bytes.
  std::vector<GLubyte> expected(32, 0x11);
  const std::vector<GLubyte> block(8, 0x22);
  Compile(1, [&] {
    glBindTexture(GL_TEXTURE_2D, 5);
    glCompressedTexImage2DARB(GL_TEXTURE_2D, 0, kDxt1, 8, 8, 0, 32, expected.data());
    glCompressedTexSubImage2DARB(GL_TEXTURE_2D, 0, 4, 4, 4, 4, kDxt1, 8, block.data());
  });
  // Position (8, 8) is outside the 8 x 8 image, but while compiling there is no such image to
  // compare with. The error has to wait for the call, when list 1 has left texture 5 bound.
  Compile(2, [&] { glCompressedTexSubImage2DARB(GL_TEXTURE_2D, 0, 8, 8, 4, 4, kDxt1, 8, block.data()); });
  glCallList(1);
  EXPECT_GL_ERROR(GL_NO_ERROR);
  glCallList(2);
  EXPECT_GL_ERROR(GL_INVALID_OPERATION);
  std::vector<GLubyte> stored(32);
  glGetCompressedTexImageARB(GL_TEXTURE_2D, 0, stored.data());
  // The block at (4, 4) is the last of the four, at byte 3 * 8 = 24. The refused command must not
  // have altered it or its neighbours.
  std::copy(block.begin(), block.end(), expected.begin() + 24);
  EXPECT_EQ(stored, expected);
}

TEST_F(ListTest, OneDimensionalImagesKeepTheTexelsOfTheirCompileAndDraw) {
  const Bytes texels = TexelBytes(16, 1, Varied);
  const auto texel = [&](int i) { return Rgb(texels[4 * i], texels[4 * i + 1], texels[4 * i + 2]); };
  // Level 0 after the list: texels 3 to 10, and 11 to 13 in place of 5 to 7.
  const auto stored = [](int x) { return x >= 2 && x < 5 ? x + 9 : x + 3; };
  for (Path path : kPaths) {
    Open({.path = path});
    Bytes client = texels;
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
    Compile(1, [&] {
      glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, client.data());
      // Starts at texel 8 and skips 3 more, so it takes texels 11 to 13 and puts them at positions
      // 2 to 4.
      glTexSubImage1D(GL_TEXTURE_1D, 0, 2, 3, GL_RGBA, GL_UNSIGNED_BYTE, client.data() + 4 * 8);
    });
    // Six texels with a border on either side leave 4, which is half of the 8 of level 0.
    Compile(2, [&] { glTexImage1D(GL_TEXTURE_1D, 1, GL_RGB5, 6, 1, GL_RGBA, GL_UNSIGNED_BYTE, client.data()); });
    // Compiling alone must not load the image.
    EXPECT_EQ(LevelParameter(GL_TEXTURE_WIDTH, 0, GL_TEXTURE_1D), 0);
    // Both the texels and the skip count change before the call; the list must depend on neither.
    client.assign(client.size(), 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 1);

    glCallList(1);
    EXPECT_GL_ERROR(GL_NO_ERROR);
    Bytes expected;
    for (int x = 0; x < 8; ++x) expected.insert(expected.end(), &texels[4 * stored(x)], &texels[4 * stored(x) + 4]);
    EXPECT_EQ(ReadLevel(0, GL_TEXTURE_1D), expected) << path;

    ClearTo(kBlack);
    UseTexture(0, GL_TEXTURE_1D);
    glBegin(GL_QUADS);
    // Stretches the 8 texels over the 16 pixels from x = 8 to 24. Each covers two pixels, hence (x
    // - 8) / 2 in the check below.
    for (const auto& [s, y] : {std::pair{0, 0}, {1, 0}, {1, 2}, {0, 2}}) glTexCoord1i(s), glVertex2i(8 + 16 * s, y);
    glEnd();
    EXPECT_TRUE(ImageIs(Present(), [&](int x, int y) {
      return x >= 8 && x < 24 && y < 2 ? texel(stored((x - 8) / 2)) : kBlack;
    })) << path;

    glCallList(2);
    EXPECT_GL_ERROR(GL_NO_ERROR);
    EXPECT_EQ(LevelParameter(GL_TEXTURE_BORDER, 1, GL_TEXTURE_1D), 1);
    EXPECT_EQ(LevelParameter(GL_TEXTURE_COMPONENTS, 1, GL_TEXTURE_1D), GL_RGB5);
  }
}

TEST_F(ListTest, ErrorsAriseWhileCompilingOrAtEveryCall) {
  // With no stencil buffer in the format, drawing stencil indices becomes an error of its own, as
  // one row expects.
  Open({.format = {.stencil = false}});
  static const GLfloat data[32] = {};  // enough for a stipple
  const struct {
    // `atOnce` is raised while the command is compiled and `atCall` at each later call; no row has
    // both. An error at once comes from copying the client's data, when the format and type do not
    // fit together or the size is beyond memory (65536 x 65536 texels of 4 bytes are 2^34 bytes),
    // or from a nested glNewList. Such a command leaves nothing in the list, so calling it raises
    // no error. Bad enums, ranges and state are left to the call.
    GLenum atOnce, atCall;
    void (*command)();
  } cases[] = {
      {0, GL_INVALID_ENUM, [] { glBegin(10); }},
      {0, GL_INVALID_ENUM, [] { glLightf(GL_LIGHT0, GL_AMBIENT, 1); }},
      {0, GL_INVALID_ENUM, [] { glTexGenfv(GL_S, GL_FOG, nullptr); }},
      {0, GL_INVALID_ENUM, [] { glMateriali(GL_FRONT, GL_INDEX_SHIFT, 1); }},
      {0, GL_INVALID_ENUM, [] { glCallLists(0, GL_DOUBLE, data); }},
      {0, GL_INVALID_ENUM, [] { glDrawPixels(1, 1, GL_RGB, GL_BITMAP, data); }},
      {0, GL_INVALID_ENUM, [] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_INTENSITY, GL_FLOAT, data); }},
      {0, GL_INVALID_ENUM,
       [] { glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE_3_3_2_EXT, data); }},
      {0, GL_INVALID_ENUM, [] { glTexSubImage1D(GL_TEXTURE_1D, 0, 0, 1, GL_STENCIL_INDEX, GL_BYTE, data); }},
      {0, GL_INVALID_ENUM, [] { glMap2f(GL_TEXTURE_2D, 0, 1, 3, 2, 0, 1, 6, 2, data); }},
      {0, GL_INVALID_VALUE, [] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 2, GL_RGB, GL_FLOAT, data); }},
      {0, GL_INVALID_VALUE, [] { glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, -1, 0, GL_RGB, GL_FLOAT, data); }},
      {0, GL_INVALID_VALUE, [] { glBitmap(-1, 1, 0, 0, 0, 0, nullptr); }},
      {0, GL_INVALID_VALUE, [] { glPixelMapusv(GL_PIXEL_MAP_R_TO_R, -1, nullptr); }},
      {0, GL_INVALID_VALUE, [] { glMaterialf(GL_FRONT, GL_SHININESS, 200); }},
      {0, GL_INVALID_VALUE, [] { glCallList(0); }},
      {0, GL_INVALID_VALUE, [] { glMap1f(GL_MAP1_VERTEX_3, 0, 0, 3, 2, data); }},
      {0, GL_INVALID_VALUE, [] { glPrioritizeTextures(-1, nullptr, nullptr); }},
      {0, GL_INVALID_VALUE,
       [] { glCompressedTexImage2DARB(GL_TEXTURE_2D, -2, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 4, 4, 0, 8, data); }},
      {0, GL_INVALID_VALUE,
       [] { glCompressedTexImage2DARB(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 6, 4, 0, 16, data); }},
      {0, GL_INVALID_VALUE,
       [] { glCompressedTexImage2DARB(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, -4, 4, 0, 8, data); }},
      {0, 0, [] { glCompressedTexImage2DARB(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 16, 2, 0, 32, data); }},
      {0, GL_INVALID_OPERATION,
       [] { glCompressedTexImage2DARB(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 16, 2, 0, 8, data); }},
      {0, GL_INVALID_OPERATION, [] { glDrawPixels(1, 1, GL_STENCIL_INDEX, GL_BYTE, data); }},
      {0, GL_INVALID_OPERATION, [] { glCompressedTexImage1DARB(GL_TEXTURE_1D, 0, 0, 4, 0, 8, data); }},
      {0, GL_INVALID_OPERATION,
       [] { glBegin(GL_POINTS), glColorTableEXT(GL_TEXTURE_2D, GL_RGB, 1, GL_RGB, GL_BYTE, data), glEnd(); }},
      {0, GL_INVALID_OPERATION,
       [] { glCompressedTexSubImage2DARB(GL_TEXTURE_1D, 0, 0, 0, 4, 4, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 8, data); }},
      {0, GL_TABLE_TOO_LARGE, [] { glColorTableEXT(GL_TEXTURE_2D, GL_RGB, 1 << 20, GL_RGB, GL_BYTE, nullptr); }},
      {0, 0, [] { glColorTableEXT(GL_PROXY_TEXTURE_2D, GL_RGB, 1 << 20, GL_RGB, GL_BYTE, nullptr); }},
      {0, 0, [] { glColorTableEXT(GL_PROXY_TEXTURE_2D, GL_RGB, 256, GL_RGB, GL_BYTE, data); }},
      {0, GL_INVALID_OPERATION,
       [] {
         // Five commands are refused in here, yet the check finds a single error, because further
         // errors are dropped until glGetError has read the first. glEnd still closes the
         // primitive for the next row.
         glBegin(GL_POINTS);
         glCompressedTexImage2DARB(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 4, 4, 0, 8, data);
         glColorSubTableEXT(GL_TEXTURE_2D, 0, 1, GL_RGB, GL_BYTE, data);
         glBitmap(1, 1, 0, 0, 0, 0, Values<GLubyte>({0x80}));
         glPolygonStipple(reinterpret_cast<const GLubyte*>(data));
         // Even a draw of no pixels is refused between glBegin and glEnd.
         glDrawPixels(0, 0, GL_RGB, GL_FLOAT, data);
         glEnd();
       }},
      {GL_INVALID_OPERATION, 0, [] { glDrawPixels(1, 1, GL_RGBA, GL_UNSIGNED_BYTE_3_3_2_EXT, data); }},
      {GL_INVALID_OPERATION, 0, [] { glNewList(2, GL_COMPILE); }},
      {GL_OUT_OF_MEMORY, 0, [] { glDrawPixels(65536, 65536, GL_RGBA, GL_UNSIGNED_BYTE, data); }},
      {GL_OUT_OF_MEMORY, 0, [] { glCallLists(1 << 30, GL_INT, data); }},
      {GL_OUT_OF_MEMORY, 0, [] { glBitmap(1 << 20, 1 << 20, 0, 0, 0, 0, nullptr); }},
      {GL_OUT_OF_MEMORY, 0,
       [] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 65536, 65536, 0, GL_RGBA, GL_UNSIGNED_BYTE, data); }},
      {GL_OUT_OF_MEMORY, 0, [] { glTexSubImage1D(GL_TEXTURE_1D, 0, 0, INT32_MAX, GL_RGBA, GL_FLOAT, data); }},
      {GL_OUT_OF_MEMORY, 0, [] { glColorSubTableEXT(GL_TEXTURE_2D, 0, INT32_MAX, GL_RGBA, GL_FLOAT, data); }},
      {GL_OUT_OF_MEMORY, 0, [] { glPixelMapfv(GL_PIXEL_MAP_R_TO_R, INT32_MAX, data); }},
      {GL_OUT_OF_MEMORY, 0, [] { glPrioritizeTextures(1 << 28, nullptr, nullptr); }},
  };
  for (int row = 0; const auto& [atOnce, atCall, command] : cases) {
    SCOPED_TRACE(row++);
    // Replaces list 1 in each row, so nothing of the row before is called.
    Compile(1, command);
    EXPECT_GL_ERROR(atOnce);
    // Called twice, since the error belongs to the running of the command: it must come back, and
    // the first call must not have altered the list.
    for (int call = 0; call < 2; ++call) {
      glCallList(1);
      EXPECT_GL_ERROR(atCall);
    }
  }
}

TEST_F(ListTest, ClientStateAndProxiesAreNeverRecorded) {
  Open();
  Compile(1, [] {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_COLOR_ARRAY);
    glPointParameterfEXT(GL_POINT_SIZE_MAX_EXT, 5);
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGB, 16, 16, 0, GL_RGB, GL_BYTE, nullptr);
  });
  GLint width = 0;
  glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  // The proxy was answered while the list was still open, as were the three settings above it.
  EXPECT_EQ(width, 16);
  EXPECT_EQ(GetInteger(GL_UNPACK_ALIGNMENT), 1);
  EXPECT_EQ(GetInteger(GL_POINT_SIZE_MAX_EXT), 5);
  EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
  // Turned off so that the call has something to change. If glEnable had been recorded, the array
  // would be on again afterwards.
  glDisable(GL_COLOR_ARRAY);
  glCallList(1);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
}

TEST_F(ListTest, NestingStopsAtSixtyFourAndRecovers) {
  Open();
  // The list calls itself in two ways. If each level went on to its second call after the limit
  // was met, the moves would double from level to level, up to 2^64 - 1. The expected 64 means one
  // move per level, with the rest dropped on the way back.
  Compile(1, [] { glTranslatef(1, 0, 0), glCallList(1), glCallLists(1, GL_BYTE, "\1"); });
  glCallList(1);
  EXPECT_EQ(TranslationX(), 64);
  Compile(
      2, [] { glCallList(1); }, GL_COMPILE_AND_EXECUTE);
  glCallList(1);
  // The first call, the run during compiling and the last call add 64 each, so the depth count is
  // back at 0 after every overflow.
  EXPECT_EQ(TranslationX(), 3 * 64);
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

TEST_F(ListTest, CallListsReadsEveryTypeOfName) {
  Open();
  // 268 is 256 + 12, too large for one byte, so the byte types must add the base and the
  // multi-byte types must join their bytes.
  Compile(268, [] { glTranslatef(1, 0, 0); });
  // Calls the names directly and from a list, and returns the mean of the two, so a failure of
  // either lowers the result.
  const auto calls = [](GLuint base, GLsizei count, GLenum type, const void* names) {
    glLoadIdentity();
    // The list is compiled with base 0 and called with another. It finds the right names only if
    // the base is applied when it runs.
    glListBase(0);
    Compile(1, [&] { glCallLists(count, type, names); });
    glListBase(base);
    glCallLists(count, type, names);
    glCallList(1);
    return TranslationX() / 2;
  };
  // 270 - 2 is 268, while 272 names no list and is skipped without an error.
  EXPECT_EQ(calls(270, 2, GL_BYTE, Values<GLbyte>({-2, 2})), 1);
  EXPECT_EQ(calls(14, 1, GL_UNSIGNED_BYTE, Values<GLubyte>({254})), 1);
  EXPECT_EQ(calls(1268, 1, GL_SHORT, Values<GLshort>({-1000})), 1);
  // Floats are rounded with halves going to the even number: 1.5 and 2.5 both become 2 and call
  // 268, and 3.5 becomes 4, which names nothing. Cutting them off would give 1 instead of 2.
  EXPECT_EQ(calls(266, 3, GL_FLOAT, Values({1.5f, 2.5f, 3.5f})), 2);
  // Still exact as a float, but far beyond 16 bits, and negative.
  EXPECT_EQ(calls(268 + 5'000'001, 1, GL_FLOAT, Values({-5'000'001.0f})), 1);
  // High byte first: 1 * 256 + 2 = 258, and with the base 268. The second pair gives 513 and no
  // list, so swapped bytes would go unnoticed only by their order, not by their count.
  EXPECT_EQ(calls(10, 2, GL_2_BYTES, Values<GLubyte>({1, 2, 2, 1})), 1);
  EXPECT_EQ(calls(10, 2, GL_3_BYTES, Values<GLubyte>({2, 1, 0, 0, 1, 2})), 1);
  EXPECT_EQ(calls(10, 1, GL_4_BYTES, Values<GLubyte>({0, 0, 1, 2})), 1);
  // A long run of names, so that none is lost on the way.
  EXPECT_EQ(calls(0, 300, GL_UNSIGNED_INT, std::vector<GLuint>(300, 268).data()), 300);
}

TEST_F(ListTest, MergedMaterialsActAsTheirCommandsWould) {
  Open({.untouched = true});
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const auto scene = [] {
    glBegin(GL_POINTS);
    glNormal3f(0.28f, 0, 0.96f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, Values({0.0f, 0.5f, 0.0f, 1.0f}));
    glMaterialf(GL_FRONT, GL_SHININESS, 10);
    // Replaces the 10 before a vertex has used it, so merging may drop the first value but not the
    // second. The vertex after it must see 20.
    glMateriali(GL_FRONT, GL_SHININESS, 20);
    glVertex2f(0, 0);
    // The integer 2^30 stands for 0.5, so the conversion has to happen before or during the merge.
    glMaterialiv(GL_BACK, GL_EMISSION, Values({1 << 30, 0, 0, 0}));
    glMaterialfv(GL_FRONT, GL_COLOR_INDEXES, Values({1.0f, 2.0f, 3.0f}));
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, Values({1.0f, 0.0f, 0.0f, 1.0f}));
    glVertex2f(0, 0);
    glEnd();
  };
  // Restores the materials after the direct run, so that the list starts from the same state and
  // the values checked below are its own work.
  glPushAttrib(GL_LIGHTING_BIT);
  const std::vector<GLfloat> direct = Feedback(scene);
  glPopAttrib();
  Compile(1, scene);
  EXPECT_EQ(Feedback([] { glCallList(1); }), direct);
  EXPECT_EQ(Material(GL_FRONT, GL_SHININESS)[0], 20);
  EXPECT_NEAR(Material(GL_BACK, GL_EMISSION)[0], 0.5, 1e-6);
  EXPECT_EQ(Material(GL_FRONT, GL_COLOR_INDEXES), (std::array<GLfloat, 4>{1, 2, 3, 0}));

  glEnable(GL_COLOR_MATERIAL);
  glColor4f(0, 1, 0, 1);
  glCallList(1);
  // While the colour drives the material, the red in the list must not reach the diffuse term: it
  // stays the current green.
  EXPECT_EQ(Material(GL_FRONT, GL_DIFFUSE), (std::array<GLfloat, 4>{0, 1, 0, 1}));
}

TEST_F(ListTest, ListsAndLockedArraysTakeTurnsWithTheBatch) {
  Open();
  glEnable(GL_LIGHTING);
  // Without ambient light the emission alone gives the colour, so each square shows which material
  // was in force when it was drawn.
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, std::array<GLfloat, 4>{}.data());
  const auto emit = [](GLfloat red, GLfloat green) {
    glMaterialfv(GL_FRONT, GL_EMISSION, Values({red, green, 0.0f, 1.0f}));
  };
  Compile(1, [&] { emit(0, 1); });
  // The rectangle comes before the change, so it is still drawn in the green that list 1 left, and
  // red starts with the next draw.
  Compile(2, [&] { glRecti(0, 0, 64, 64), emit(1, 0); });
  const GLfloat corners[] = {8, 8, 24, 8, 24, 24, 8, 24};
  const auto drawSquare = [] { glDrawElements(GL_QUADS, 4, GL_UNSIGNED_INT, Values({0u, 1u, 2u, 3u})); };
  glVertexPointer(2, GL_FLOAT, 0, corners);
  glEnableClientState(GL_VERTEX_ARRAY);
  glLockArraysEXT(0, 4);
  drawSquare();
  // Changes the material between two draws of the same locked vertices. The second draw must not
  // reuse the colours worked out for the first.
  glCallList(1);
  drawSquare();
  EXPECT_TRUE(ShowsRect(ReadBack(), {8, 8, 16, 16}, kGreen));
  glCallList(2);
  drawSquare();
  // Red square on green: the rectangle of the list kept its place between the array draws and its
  // own material change.
  EXPECT_TRUE(ShowsRect(ReadBack(), {8, 8, 16, 16}, kRed, kGreen));
}

// A recorded glDrawArrays or glDrawElements makes a primitive of its own. Inside another one it is refused as the
// command is at once, and leaves that primitive to the vertices around it.
TEST_F(ListTest, ArrayDrawsPlayedInsideAPrimitiveAreRefusedWhole) {
  using Draw = void (*)();
  // The same four vertices by each kind of draw and index type. None of them captures, so they
  // convert to plain function pointers.
  const std::pair<const char*, Draw> kDraws[] = {
      {"glDrawArrays", [] { glDrawArrays(GL_QUADS, 0, 4); }},
      {"bytes",
       [] {
         glDrawElements(GL_QUADS, 4, GL_UNSIGNED_BYTE, Values<GLubyte>({0, 1, 2, 3}));
       }},
      {"shorts",
       [] {
         glDrawElements(GL_QUADS, 4, GL_UNSIGNED_SHORT, Values<GLushort>({0, 1, 2, 3}));
       }},
      {"ints",
       [] {
         glDrawElements(GL_QUADS, 4, GL_UNSIGNED_INT, Values<GLuint>({0, 1, 2, 3}));
       }},
  };
  // Each puts the draw inside the primitive, and gives the list that holds it, or 0.
  const std::pair<const char*, GLuint (*)(Draw)> kWays[] = {
      {"at once",
       [](Draw draw) {
         LeftHalfAround(draw);
         return 0u;
       }},
      {"from a list",
       [](Draw draw) {
         Compile(1, draw);
         LeftHalfAround([] { glCallList(1); });
         return 1u;
       }},
      {"from a list compiled and executed",
       [](Draw draw) {
         // This also draws at once, outside a primitive, and paints the window. The clear in
         // LeftHalfAround removes that before the check.
         Compile(1, draw, GL_COMPILE_AND_EXECUTE);
         LeftHalfAround([] { glCallList(1); });
         return 1u;
       }},
      {"from a list that a list calls",
       [](Draw draw) {
         Compile(1, draw);
         Compile(2, [] { glCallList(1); });
         LeftHalfAround([] { glCallList(2); });
         return 2u;
       }},
      {"while compiling and executing",
       [](Draw draw) {
         // The whole scene goes into the list, with glBegin around the draw. Played back it would
         // be refused again, so 0 is returned and the replay below is skipped.
         glNewList(1, GL_COMPILE_AND_EXECUTE);
         LeftHalfAround(draw);
         glEndList();
         return 0u;
       }},
  };
  // The arrays cover the whole window in red, so whatever gets through shows either as red or on
  // the right half.
  static const GLshort kWindow[] = {0, 0, 64, 0, 64, 64, 0, 64};
  static const GLubyte kReds[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  for (Path path : kPaths) {
    Open({.path = path});
    glVertexPointer(2, GL_SHORT, 0, kWindow);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, kReds);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (const auto& [drawName, draw] : kDraws) {
      for (const auto& [wayName, way] : kWays) {
        SCOPED_TRACE(testing::Message() << path << ", " << drawName << ", " << wayName);
        const GLuint list = way(draw);
        EXPECT_GL_ERROR(GL_INVALID_OPERATION);
        // Exactly one error for each refused draw; its vertices must not raise more of their own.
        EXPECT_GL_ERROR(GL_NO_ERROR);
        EXPECT_TRUE(ShowsRect(Present(), {0, 0, 32, 64}, kGreen));
        // The array colours must not leak into the current colour either.
        EXPECT_EQ(GetDoubles(GL_CURRENT_COLOR), (std::vector<double>{0, 1, 0, 1}));
        if (list == 0) continue;
        ClearTo(kBlack);
        // The same list outside a primitive draws the full window, which shows that the draw was
        // recorded properly and refused only because of where it was played.
        glCallList(list);
        EXPECT_GL_ERROR(GL_NO_ERROR);
        EXPECT_TRUE(ShowsRect(Present(), {0, 0, 64, 64}, kRed));
      }
    }
  }
}

TEST_F(ListTest, ColourMaterialSwitchedWhileCompilingStaysSwitched) {
  Open();
  Compile(
      1, [] { glEnable(GL_COLOR_MATERIAL); }, GL_COMPILE_AND_EXECUTE);
  // Sent after the list has ended. Diffuse follows it only if the driver still knows that the
  // switch was thrown while it compiled.
  glColor4f(0.3f, 2, 0, 1);
  EXPECT_EQ(Material(GL_FRONT, GL_DIFFUSE)[0], 0.3f);
}

TEST_F(ListTest, SharedListsOutliveTheContextThatMadeThem) {
  Open();
  Compile(9, [] { glLineWidth(9); });
  const GlWindow maker = AddWindow({.x = 200});
  ASSERT_TRUE(wglMakeCurrent(maker.dc, maker.context));
  Compile(2, [] { glLineWidth(4), glMaterialf(GL_FRONT, GL_SHININESS, 33); });
  // Left open on purpose: the context is shared and then deleted in the middle of compiling.
  glNewList(3, GL_COMPILE);  // never closed
  glLineWidth(5);
  // Sharing a context with itself is accepted and must not disturb its lists.
  ASSERT_TRUE(wglShareLists(maker.context, maker.context));
  ASSERT_TRUE(wglShareLists(maker.context, context()));
  ASSERT_TRUE(wglDeleteContext(maker.context));

  ASSERT_TRUE(wglMakeCurrent(dc(), context()));
  // Sharing replaced the lists of the receiver, so list 9 went even though the call succeeded.
  EXPECT_FALSE(glIsList(9)) << "the receiver's own lists are gone";
  glCallList(2);
  glDeleteLists(1, 3);
  EXPECT_FALSE(glIsList(2));
  // From list 2. The 5 was recorded in the list that was never closed and must not appear.
  EXPECT_EQ(GetFloat(GL_LINE_WIDTH), 4);
  EXPECT_EQ(Material(GL_FRONT, GL_SHININESS)[0], 33);
}

TEST_F(ListTest, TheOldListStaysWhenTheNewOneCannotBeStored) {
  Open();
  Compile(1, [] {
    // Large enough that a list kept only in part would show up in the sum, and each step adds
    // exactly 1.
    for (int i = 0; i < 100'000; ++i) glTranslatef(1, 0, 0);
  });
  // Lets the first, second and third allocation of glEndList fail in turn, and stops at the first
  // attempt that gets through.
  for (int failure = 1; failure <= 3; ++failure) {
    glNewList(1, GL_COMPILE);
    glMaterialf(GL_FRONT, GL_SHININESS, 7);
    // Armed after the recording and cleared right after glEndList, so neither the command nor the
    // checks can meet the failure.
    machine().faults().Fail(sim::Call::kAllocation, failure, sim::Repeat::kFromThenOn);
    glEndList();
    machine().faults().Clear();
    if (glGetError() == GL_NO_ERROR) break;
    EXPECT_EQ(GetInteger(GL_LIST_INDEX), 0);
    glLoadIdentity();
    glCallList(1);
    EXPECT_EQ(TranslationX(), 100'000) << failure;
  }
  // The matrix is still that of the last failed attempt. Had the first one succeeded, no call
  // would have been made and it would be 0.
  EXPECT_EQ(TranslationX(), 100'000) << "at least one attempt failed";
}

TEST_F(ListTest, TheDriversOwnClearIsNeverRecorded) {
  Open();
  ClearTo(kRed);
  glNewList(1, GL_COMPILE);
  machine().LoseSurfaces();
  // The first read finds the surfaces lost and has the window cleared; the second validates, which clears.
  GLubyte pixel[4];
  for (int read = 0; read < 2; ++read) glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glEndList();
  ClearTo(kGreen);
  // A clear that slipped into the list would paint the window blue when it is called.
  glClearColor(0, 0, 1, 1);
  glCallList(1);
  EXPECT_TRUE(ShowsRect(ReadBack(), {0, 0, 64, 64}, kGreen));
}

// Each failure either stops only the merge, which leaves a correct list, or keeps the list from being stored. Either
// way the shininess tables that glEndList took are given back.
TEST_F(ListTest, AFailureAtTheEndOfAListWithMaterialsLosesNothing) {
  bool unmerged = false, dropped = false;
  // Six positions are tried, each on a newly opened context, so that a failure meets both the
  // merge and the storing. The two flags check that it really did.
  for (int failure = 1; failure <= 6; ++failure) {
    Open();
    const GLfloat front = 20, back = 40;
    glNewList(1, GL_COMPILE);
    glMaterialf(GL_FRONT, GL_SHININESS, front);
    glMaterialf(GL_BACK, GL_SHININESS, back);
    // Fails once and then recovers, so glEndList can go on with what it has after a merge that
    // failed.
    machine().faults().Fail(sim::Call::kAllocation, failure, sim::Repeat::kOnce);
    glEndList();
    machine().faults().Clear();
    const GLenum error = glGetError();
    // Overwrites both sides, so that the values read below can only come from the list.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
    glCallList(1);
    const bool stored = Material(GL_FRONT, GL_SHININESS)[0] == front && Material(GL_BACK, GL_SHININESS)[0] == back;
    // A list may be lost only if the error says so.
    EXPECT_TRUE(stored || error == GL_OUT_OF_MEMORY) << failure;
    // The list works and the error is still reported: the merge was given up, and the commands
    // were kept as they were recorded.
    unmerged |= stored && error == GL_OUT_OF_MEMORY;
    dropped |= !stored;
  }
  EXPECT_TRUE(unmerged) << "no failure stopped only the merge";
  EXPECT_TRUE(dropped) << "no failure kept the list from being stored";
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

TEST_F(ListTest, ParametersOfTheExtensionsAreRecorded) {
  Open({.untouched = true});
  GLuint textures[2];
  glGenTextures(2, textures);
  // Binding makes the names into textures. Priorities for names that are not textures would be
  // ignored.
  for (const GLuint texture : textures) glBindTexture(GL_TEXTURE_2D, texture);
  const GLclampf priorities[] = {0.25f, 0.75f};
  Compile(1, [&] {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_REPLACE);
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 2);
    glTexEnviv(GL_TEXTURE_ENV, GL_SOURCE2_ALPHA_ARB, Values<GLint>({GL_PRIMARY_COLOR_ARB}));
    glTexEnvfv(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, Values({0.5f}));
    glPrioritizeTextures(2, textures, priorities);
  });
  glCallList(1);
  EXPECT_GL_ERROR(GL_NO_ERROR);
  const auto env = [](GLenum target, GLenum pname) {
    GLfloat value = 0;
    glGetTexEnvfv(target, pname, &value);
    return value;
  };
  // The enums come back as floats, which hold these small integers exactly.
  EXPECT_EQ(env(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB), GL_REPLACE);
  EXPECT_EQ(env(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB), 2);
  EXPECT_EQ(env(GL_TEXTURE_ENV, GL_SOURCE2_ALPHA_ARB), GL_PRIMARY_COLOR_ARB);
  EXPECT_EQ(env(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT), 0.5f);
  for (int i = 0; i < 2; ++i) {
    GLfloat priority = 0;
    glBindTexture(GL_TEXTURE_2D, textures[i]);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, &priority);
    EXPECT_EQ(priority, priorities[i]);
  }
}

TEST_F(ListTest, ListCommandsCheckTheirArgumentsAndTheBeginMode) {
  Open();
  const struct {
    GLenum error;
    void (*commands)();
  } cases[] = {
      {GL_INVALID_VALUE, [] { glNewList(0, GL_COMPILE); }},
      {GL_INVALID_ENUM, [] { glNewList(1, GL_COMPILE_AND_EXECUTE + 1); }},
      {GL_INVALID_OPERATION, [] { glEndList(); }},
      {GL_INVALID_VALUE, [] { EXPECT_EQ(glGenLists(-1), 0u); }},
      {GL_NO_ERROR, [] { EXPECT_EQ(glGenLists(0), 0u); }},
      {GL_INVALID_VALUE, [] { glDeleteLists(1, -1); }},
      {GL_NO_ERROR, [] { glDeleteLists(10, 0), glDeleteLists(1000, 5); }},
      {GL_INVALID_VALUE, [] { glCallLists(-1, GL_BYTE, nullptr); }},
      {GL_INVALID_ENUM, [] { glCallLists(0, GL_4_BYTES + 1, nullptr); }},
      {GL_INVALID_OPERATION, [] { glBegin(GL_POINTS), glNewList(1, GL_COMPILE), glEnd(); }},
      {GL_INVALID_OPERATION,
       [] {
         glBegin(GL_POINTS);
         // Inside a primitive the answer must be 0 as well as the error, so that no names are
         // reserved for a caller who sees a failure.
         EXPECT_EQ(glGenLists(1), 0u);
         glEnd();
       }},
      {GL_INVALID_OPERATION,
       [] {
         glBegin(GL_POINTS);
         EXPECT_FALSE(glIsList(1));
         glEnd();
       }},
      {GL_INVALID_OPERATION, [] { glBegin(GL_POINTS), glDeleteLists(1, 1), glEnd(); }},
      {GL_INVALID_OPERATION, [] { glBegin(GL_POINTS), glListBase(3), glEnd(); }},
      // The mode is checked before the list that is open.
      {GL_INVALID_ENUM, [] { glNewList(1, GL_COMPILE), glNewList(5, 0), glEndList(); }},
      {GL_INVALID_OPERATION, [] { glNewList(1, GL_COMPILE), glNewList(5, GL_COMPILE), glEndList(); }},
      {GL_INVALID_OPERATION,
       [] { glNewList(1, GL_COMPILE_AND_EXECUTE), glBegin(GL_POINTS), glEndList(), glEnd(), glEndList(); }},
  };
  for (int row = 0; const auto& [error, commands] : cases) {
    SCOPED_TRACE(row++);
    commands();
    EXPECT_GL_ERROR(error);
    // Checked after each row: no refused glNewList may leave a list open, and the refused
    // glListBase(3) must not have moved the base.
    EXPECT_EQ(GetInteger(GL_LIST_INDEX), 0);
    EXPECT_EQ(GetInteger(GL_LIST_BASE), 0);
  }
  // Name 5 was used twice, both times in a refused glNewList.
  EXPECT_FALSE(glIsList(5));
}

TEST_F(ListTest, ANameKeepsItsListUntilTheNewOneEnds) {
  Open();
  Compile(1, [] { glLineWidth(2); });
  glNewList(1, GL_COMPILE_AND_EXECUTE);
  glLineWidth(5);
  // Runs the old list, since the new one has not ended: the width goes from 5 to 2. The call is
  // recorded too.
  glCallList(1);
  EXPECT_EQ(GetFloat(GL_LINE_WIDTH), 2);
  glEndList();
  glLineWidth(1);
  glCallList(1);
  // The new list sets 5 and then calls name 1, which by now is itself. The nesting limit ends
  // that, and the width is 5 at each level.
  EXPECT_EQ(GetFloat(GL_LINE_WIDTH), 5);

  Compile(1, [] {});
  glLineWidth(1);
  glCallList(1);
  // An empty list takes the place of the old one and does nothing, but the name still counts as a
  // list.
  EXPECT_EQ(GetFloat(GL_LINE_WIDTH), 1);
  EXPECT_TRUE(glIsList(1));
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

TEST_F(ListTest, ABitmapOfNoBitsOnlyMovesTheRasterPosition) {
  Open();
  Compile(1, [] { glBitmap(0, 0, 0, 0, 5, 7, nullptr); });
  glRasterPos2i(1, 1);
  glCallList(1);
  glCallList(1);
  const std::vector<double> position = GetDoubles(GL_CURRENT_RASTER_POSITION);
  // Two calls move by (5, 7) each from (1, 1): 1 + 2 * 5 = 11 and 1 + 2 * 7 = 15.
  EXPECT_EQ(position[0], 11);
  EXPECT_EQ(position[1], 15);
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

// Each recorded command of GL_COMPILE_AND_EXECUTE runs through the immediate table, and the runtime is told both ways.
TEST_F(ListTest, TheRuntimeIsToldOfEveryChangeOfTable) {
  Boot();
  const HDC dc = machine().Dc(machine().OpenWindow({{10, 10, 32, 32}}));
  // Talks to the driver directly, in place of the runtime, so that the callback can be counted.
  const uint32_t handle = machine().driver().CreateContext(dc);
  const qm::DispatchTable& live = *machine().driver().SetContext(dc, handle, CountTableUpdate);
  // Opening and closing the list changes the table once each, which makes 2. When executing too,
  // each of the three commands switches to the immediate table and back: 2 + 3 * 2 = 8.
  for (const auto& [mode, updates] : {std::pair{GL_COMPILE, 2}, {GL_COMPILE_AND_EXECUTE, 8}}) {
    tableUpdates = 0;
    live.glNewList(1, mode);
    live.glTranslatef(1, 2, 3);
    live.glLineWidth(3);
    live.glEnable(GL_FOG);
    live.glEndList();
    EXPECT_EQ(tableUpdates, updates) << mode;
    // The mode that only compiles comes first, so fog is still off when it is checked.
    EXPECT_EQ(live.glIsEnabled(GL_FOG), mode == GL_COMPILE_AND_EXECUTE);
  }
  EXPECT_EQ(live.glGetError(), GL_NO_ERROR);
  EXPECT_TRUE(machine().driver().DeleteContext(handle));
}
