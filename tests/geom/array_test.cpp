// The client arrays: their commands, and that every way of drawing from them agrees with immediate mode.
#include <cstring>
#include <numeric>

#include "tests/geom/shapes.h"
#include "tests/support/packet_log.h"

namespace {

// Draws the same vertices from client arrays in several ways, among them locked ranges and display
// lists, and compares the result with immediate mode or with another array draw. Mesh holds a
// vector for each attribute and feeds both sides: Enable points GL at the vectors, DrawImmediate
// sends their elements call by call. Results are compared as feedback traces, as painted images or
// as the packets that PacketLog records. SetUp calls Open before each test, and tests that walk
// kStates call it again for each entry, since an entry only adds to the default state.
class ArrayTest : public GlTest {
 protected:
  void SetUp() override { Open(); }
};

using Indices = std::vector<GLuint>;

Indices Iota(size_t count) {
  Indices indices(count);
  std::iota(indices.begin(), indices.end(), 0);
  return indices;
}

// T must be the C type that the type argument names, because GL reads the bytes by that argument
// alone. Indices must fit T: the byte draws stay below 11 and the short ones below 2000.
template <class T>
void DrawIndices(GLenum mode, GLenum type, const Indices& indices) {
  const std::vector<T> narrowed(indices.begin(), indices.end());
  glDrawElements(mode, static_cast<GLsizei>(narrowed.size()), type, narrowed.data());
}

void DrawIndices(GLenum mode, const Indices& indices) { DrawIndices<GLuint>(mode, GL_UNSIGNED_INT, indices); }

// The lock count is separate from the indices so that a test can lock fewer vertices than it
// draws. Unlocking after the draw lets the next call lock again, which is an error while a lock is
// held.
void DrawLocked(GLenum mode, const Indices& indices, size_t lockCount) {
  glLockArraysEXT(0, static_cast<GLsizei>(lockCount));
  DrawIndices(mode, indices);
  glUnlockArraysEXT();
}

void* Pointer(GLenum name) {
  // Starts non-null so that a query that writes nothing cannot pass for an array whose pointer is
  // null.
  void* pointer = &name;
  glGetPointerv(name, &pointer);
  return pointer;
}

// Each attribute in an allocation of its own exact size, so that reading or writing past it shows.
struct Mesh {
  explicit Mesh(const Points& points) {
    for (size_t i = 0; i < points.size(); ++i) {
      const auto f = static_cast<float>(i);
      // The remainder keeps z between 0.5 and -0.34 however many points there are. The colours
      // below wrap instead: point 13 gets red 260 - 256 = 4.
      positions.push_back({points[i][0], points[i][1], 0.5f - 0.07f * static_cast<float>(i % 13)});
      normals.push_back({0.1f * f - 0.5f, 0.3f, 0.8f});
      colors.push_back({static_cast<GLubyte>(20 * i), static_cast<GLubyte>(255 - 9 * i), 77, 200});
      texCoords.push_back({0.1f * f, 1 - 0.2f * f});
      fogCoords.push_back(0.08f * f);
      edgeFlags.push_back(i % 3 != 1);
    }
  }

  // GL keeps only the addresses, so the mesh must outlive every draw that fetches from it. The
  // stride of 0 means tightly packed elements.
  void Enable() const {
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors.data());
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
    glFogCoordPointerEXT(GL_FLOAT, 0, fogCoords.data());
    glEdgeFlagPointer(0, edgeFlags.data());
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const GLenum array : kAttributeArrays) glEnableClientState(array);
  }

  void DrawImmediate(GLenum mode) const {
    glBegin(mode);
    for (size_t i = 0; i < positions.size(); ++i) {
      glNormal3fv(normals[i].data());
      glColor4ubv(colors[i].data());
      glTexCoord2fv(texCoords[i].data());
      glFogCoordfEXT(fogCoords[i]);
      glEdgeFlag(edgeFlags[i]);
      // The vertex goes last because glVertex takes the attributes current at that moment; set
      // after it, they would belong to the next vertex.
      glVertex3fv(positions[i].data());
    }
    glEnd();
  }

  // Leaves out GL_VERTEX_ARRAY, so a test can switch off everything listed here and still have
  // positions to draw.
  static constexpr GLenum kAttributeArrays[] = {GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY,
                                                GL_FOG_COORDINATE_ARRAY_EXT, GL_EDGE_FLAG_ARRAY};

  std::vector<std::array<GLfloat, 3>> positions, normals;
  std::vector<std::array<GLubyte, 4>> colors;
  std::vector<std::array<GLfloat, 2>> texCoords;
  std::vector<GLfloat> fogCoords;
  std::vector<GLboolean> edgeFlags;
};

void Light() {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
}

// Each adds to the default state.
const std::pair<const char*, void (*)()> kStates[] = {
    {"plain", [] {}},
    {"flat", [] { glShadeModel(GL_FLAT); }},
    {"outlines", [] { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); }},
    {"culled", [] { glEnable(GL_CULL_FACE); }},
    {"two-sided with specular and fog",
     [] {
       const GLfloat position[] = {20, 20, 30, 1}, white[] = {1, 1, 1, 1};
       Light();
       glLightfv(GL_LIGHT0, GL_POSITION, position);
       glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
       glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
       glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, GL_SEPARATE_SPECULAR_COLOR_EXT);
       // Takes fog from the fog coordinates instead of the depth, so a wrongly fetched fog array
       // changes the result.
       glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT);
       glEnable(GL_FOG);
     }},
    {"colour material",
     [] {
       Light();
       glEnable(GL_COLOR_MATERIAL);
     }},
    {"textured", UseQuadrantTexture},
    {"generated",
     [] {
       UseQuadrantTexture();
       // Only s is generated, and from the normal; t still comes from the texture coordinate
       // array, so both arrays matter.
       glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
       glEnable(GL_TEXTURE_GEN_S);
     }},
    {"texture matrix",
     [] {
       UseQuadrantTexture();
       glMatrixMode(GL_TEXTURE);
       glRotatef(30, 1, 0, 1);
       glMatrixMode(GL_MODELVIEW);
     }},
};

TEST_F(ArrayTest, CommandsCheckTheirArguments) {
  // Static, so that the lambdas can use it without a capture; with one they would not convert to
  // plain function pointers.
  static const GLuint kData[8] = {};
  // The rows run in order and share one context. Unlocking fails while nothing is locked, locking
  // 1 to 10 succeeds, and the last row fails because that lock is still held. Some rows pass two
  // bad arguments to pin which is reported: for a bad mode with a negative number, glDrawArrays
  // gives the value error and glDrawElements the enum error.
  const std::pair<void (*)(), GLenum> kCases[] = {
      {[] { glVertexPointer(1, GL_FLOAT, 0, kData); }, GL_INVALID_VALUE},
      {[] { glVertexPointer(3, GL_UNSIGNED_BYTE, 0, kData); }, GL_INVALID_ENUM},
      {[] { glColorPointer(5, 0, 0, kData); }, GL_INVALID_VALUE},
      {[] { glNormalPointer(GL_UNSIGNED_BYTE, 0, kData); }, GL_INVALID_ENUM},
      {[] { glTexCoordPointer(2, GL_2_BYTES, 0, kData); }, GL_INVALID_ENUM},
      {[] { glEdgeFlagPointer(-1, kData); }, GL_INVALID_VALUE},
      {[] { glFogCoordPointerEXT(GL_INT, 0, kData); }, GL_INVALID_ENUM},
      {[] { glIndexPointerEXT(GL_INT, 0, -1, kData); }, GL_INVALID_VALUE},
      {[] { glVertexPointerEXT(3, GL_BYTE, 0, 7, kData); }, GL_INVALID_ENUM},
      {[] { glInterleavedArrays(GL_V2F - 1, 0, kData); }, GL_INVALID_ENUM},
      {[] { glEnableClientState(GL_FOG); }, GL_INVALID_ENUM},
      {[] { Pointer(GL_VERTEX_ARRAY); }, GL_INVALID_ENUM},
      {[] { glDrawArrays(GL_POLYGON + 1, -1, 3); }, GL_INVALID_VALUE},
      {[] { glDrawElements(GL_POLYGON + 1, -1, GL_UNSIGNED_INT, kData); }, GL_INVALID_ENUM},
      {[] { glDrawElements(GL_TRIANGLES, 3, GL_INT, kData); }, GL_NO_ERROR},
      {[] { glUnlockArraysEXT(); }, GL_INVALID_OPERATION},
      {[] { glLockArraysEXT(0, 0); }, GL_INVALID_VALUE},
      {[] { glLockArraysEXT(1, 10); }, GL_NO_ERROR},
      {[] { glLockArraysEXT(0, 10); }, GL_INVALID_OPERATION},
  };
  for (const auto& row : kCases) {
    row.first();
    EXPECT_GL_ERROR(row.second) << "row " << &row - kCases;
  }
  EXPECT_EQ(Pointer(GL_VERTEX_ARRAY_POINTER), nullptr);
  // The 7 comes from the glVertexPointerEXT row, which was refused for its type: the count is
  // expected to stick although the pointer above is still null.
  EXPECT_EQ(GetInteger(GL_VERTEX_ARRAY_COUNT_EXT), 7);
}

TEST_F(ArrayTest, InterleavedFormatsPlaceTheirParts) {
  constexpr int kAbsent = -1;
  const struct {
    GLenum format;
    // Byte offsets from the start of an element. For GL_T4F_C4F_N3F_V4F the four texture floats
    // fill 0 to 15, the colour 16 to 31, the normal 32 to 43 and the vertex 44 to 59, which makes
    // the stride 60.
    int texCoord, color, normal, vertex, stride;
  } kCases[] = {{GL_V2F, kAbsent, kAbsent, kAbsent, 0, 8}, {GL_T4F_C4F_N3F_V4F, 0, 16, 32, 44, 60},
                {GL_C4UB_V3F, kAbsent, 0, kAbsent, 4, 16}, {GL_T2F_C4UB_V3F, 0, 8, kAbsent, 12, 24},
                {GL_N3F_V3F, kAbsent, kAbsent, 0, 12, 24}, {GL_T2F_C3F_V3F, 0, 8, kAbsent, 20, 32}};
  char data[64];
  const auto offset = [&](GLenum array, GLenum pointer) {
    // A disabled array may still hold the pointer of an earlier row, so its enable flag is asked
    // first.
    return glIsEnabled(array) ? static_cast<char*>(Pointer(pointer)) - data : kAbsent;
  };
  // The texture coordinate part must go to the active client unit. Unit 1 is chosen so that the
  // end of the test can show unit 0 untouched.
  glClientActiveTextureARB(GL_TEXTURE1_ARB);
  for (const auto& [format, texCoord, color, normal, vertex, stride] : kCases) {
    // Switched on again for each format, as none has edge flags and glInterleavedArrays must
    // switch the array off.
    glEnableClientState(GL_EDGE_FLAG_ARRAY);
    glInterleavedArrays(format, 0, data);
    EXPECT_EQ(offset(GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_POINTER), texCoord);
    EXPECT_EQ(offset(GL_COLOR_ARRAY, GL_COLOR_ARRAY_POINTER), color);
    EXPECT_EQ(offset(GL_NORMAL_ARRAY, GL_NORMAL_ARRAY_POINTER), normal);
    EXPECT_EQ(offset(GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_POINTER), vertex);
    // The command was given stride 0, yet the query must return the stride worked out from the
    // format.
    EXPECT_EQ(GetInteger(GL_VERTEX_ARRAY_STRIDE), stride);
    EXPECT_FALSE(glIsEnabled(GL_EDGE_FLAG_ARRAY));
  }
  glClientActiveTextureARB(GL_TEXTURE0_ARB);
  EXPECT_EQ(Pointer(GL_TEXTURE_COORD_ARRAY_POINTER), nullptr);
}

TEST_F(ArrayTest, EveryPathReportsWhatImmediateModeDoes) {
  // Eleven vertices leave a remainder in each list mode: one for lines, two for triangles and
  // three for quads. Every path must drop the same incomplete primitive.
  const Indices indices = Iota(11);
  const std::pair<const char*, std::function<void(GLenum)>> kWays[] = {
      {"glDrawArrays", [](GLenum mode) { glDrawArraysEXT(mode, 0, 11); }},
      {"bytes", [&](GLenum mode) { DrawIndices<GLubyte>(mode, GL_UNSIGNED_BYTE, indices); }},
      {"words", [&](GLenum mode) { DrawIndices(mode, indices); }},
      {"locked", [&](GLenum mode) { DrawLocked(mode, indices, 11); }},
      {"list",
       [&](GLenum mode) {
         // GL_COMPILE reads the arrays while the list is built and draws nothing, so the trace
         // comes from glCallList alone.
         glNewList(1, GL_COMPILE);
         DrawIndices<GLushort>(mode, GL_UNSIGNED_SHORT, indices);
         glEndList();
         glCallList(1);
       }},
  };
  for (const auto& [state, set] : kStates) {
    Open();
    set();
    // A circle of radius 40 is about 80 across, wider than the 64 pixel view, so the second round
    // also compares clipped primitives.
    for (const float radius : {28.0f, 40.0f}) {
      const Mesh mesh(CirclePoints(11, radius));
      mesh.Enable();
      for (GLenum mode = GL_POINTS; mode <= GL_POLYGON; ++mode) {
        const Traced expected = FeedbackPrimitives([&] { mesh.DrawImmediate(mode); });
        for (const auto& way : kWays)
          EXPECT_TRUE(SameTrace(FeedbackPrimitives([&] { way.second(mode); }), expected))
              << state << ", " << way.first << ", mode " << mode << ", radius " << radius;
      }
    }
  }
}

TEST_F(ArrayTest, LockedArraysPaintWhatElementsDo) {
  for (const auto& [state, set] : kStates) {
    Open();
    set();
    // Keeps the points where x + y is at least 30: (40,8) stays and (8,8) is cut. The locked path
    // thus has to clip against a user plane as well.
    const GLdouble plane[] = {1, 1, 0, -30};
    glClipPlane(GL_CLIP_PLANE0, plane);
    glEnable(GL_CLIP_PLANE0);
    const Mesh mesh(CirclePoints(11));
    const auto paint = [&](bool locked) {
      // Set before every paint, since drawing from an enabled array may leave its current value
      // changed. They also supply each attribute whose array is switched off below.
      glColor3ub(200, 100, 50);
      glNormal3f(0, 0.6f, 0.8f);
      glTexCoord2f(0.7f, 0.2f);
      glFogCoordfEXT(0.4f);
      glEdgeFlag(GL_TRUE);
      ClearTo(kBlack);
      locked ? DrawLocked(GL_QUAD_STRIP, Iota(11), 11) : glDrawArrays(GL_QUAD_STRIP, 0, 11);
      return Present();
    };
    SCOPED_TRACE(state);
    mesh.Enable();
    // Guards against two equally blank images passing as the same: at least 51 of the 4096 pixels
    // must be painted.
    EXPECT_LT(paint(true).Count(kBlack), 64 * 64 - 50);
    EXPECT_TRUE(SameImage(paint(true), paint(false)));
    // One array after the other gives way to its current value.
    for (const GLenum array : Mesh::kAttributeArrays) {
      // Never switched on again, so the arrays drop out one by one until only positions are
      // fetched.
      glDisableClientState(array);
      const sim::Image locked = paint(true);
      EXPECT_TRUE(SameImage(locked, paint(false))) << array;
    }
  }
}

TEST_F(ArrayTest, LockedRangeIsReusedUntilSomethingChanges) {
  Mesh mesh({{8, 8}, {40, 8}, {8, 40}});
  mesh.Enable();
  // With the colour array off, the vertex colour follows SetColor and the lighting further down.
  glDisableClientState(GL_COLOR_ARRAY);
  glLockArraysEXT(0, 3);
  // Draws the locked triangle and returns its first vertex as it was sent to the chip; at(0)
  // throws if no packet was sent.
  const auto sent = [&] {
    PacketLog log(machine());
    DrawIndices(GL_TRIANGLES, {0, 1, 2});
    return log.All<sim::DrawPacket>().at(0).Vertex(0);
  };
  const sim::ChipVertex first = sent();
  // Changed behind GL's back. While the lock holds and no state changes, the old 8 must still be
  // sent.
  mesh.positions[0][0] = 10;
  EXPECT_EQ(sent().x, first.x) << "the range was fetched again";

  glTranslatef(8, 0, 0);
  // The new matrix makes the range be fetched again, so the shift is 8 from the translation plus 2
  // from the edited position.
  EXPECT_NEAR(sent().x, first.x + 10, 0.001);
  glViewport(5, 0, 64, 64);
  EXPECT_NEAR(sent().x, first.x + 15, 0.001);
  glDepthRange(0, 0.5);
  EXPECT_NEAR(sent().z, first.z / 2, 0.001);
  SetColor(kRed);
  EXPECT_EQ(sent().color, 0xFFFF0000);
  glEnable(GL_LIGHTING);
  // No light is on, so only the default ambient product remains: 0.2 * 0.2 * 255 is 10.2, or 0x0A.
  // The emission set next lifts blue to 0xFF and leaves the others.
  EXPECT_EQ(sent().color, 0xFF0A0A0A);
  const GLfloat blue[] = {0, 0, 1, 1};
  glMaterialfv(GL_FRONT, GL_EMISSION, blue);
  EXPECT_EQ(sent().color, 0xFF0A0AFF);
  // Draws vertices of its own in between, after which the locked ones must still come out right.
  glRecti(0, 0, 1, 1);
  EXPECT_NEAR(sent().x, first.x + 15, 0.001);

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glTranslatef(8, 0, 0);
  EXPECT_NEAR(sent().x, first.x + 23, 0.001);
  glPopMatrix();
  EXPECT_NEAR(sent().x, first.x + 15, 0.001) << "after the projection's pop";
}

TEST_F(ArrayTest, ChangingOneLockedArrayLeavesWhatAFullFetchWould) {
  // All of hidden lies left of the view, so the first draw sends nothing; shown is partly inside.
  const Mesh hidden({{-9, 8}, {-40, 8}, {-9, 40}, {-20, 20}}), shown({{-9, 8}, {40, 8}, {40, 40}, {8, 40}});
  const GLshort wide[][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {3, 2, 1}};
  // The position change must come first, because later rounds expect packets. The changes add up
  // under one lock. Some strides pick single parts out of wider elements: the one-component
  // coordinates step 6 bytes and read 1, 4, 7, 3, and the edge flags read each colour's red byte.
  const std::function<void()> kChanges[] = {
      [&] { glVertexPointer(3, GL_FLOAT, 0, shown.positions.data()); },
      [&] { glNormalPointer(GL_FLOAT, 0, shown.positions.data()); },
      [&] { glTexCoordPointer(3, GL_SHORT, 0, wide); },
      [&] { glColorPointer(3, GL_FLOAT, 0, shown.normals.data()); },
      [&] { glTexCoordPointer(1, GL_SHORT, sizeof wide[0], wide); },
      [&] { glFogCoordPointerEXT(GL_FLOAT, sizeof shown.normals[0], shown.normals.data()); },
      [&] { glEdgeFlagPointer(4, shown.colors.data()); },
  };
  for (const auto& [state, set] : kStates) {
    Open();
    set();
    hidden.Enable();
    glLockArraysEXT(0, 4);
    const auto drawn = [&] {
      PacketLog log(machine());
      DrawIndices(GL_QUADS, {0, 1, 2, 3});
      std::vector<uint32_t> words;
      for (const auto& packet : log.All<sim::DrawPacket>())
        words.insert(words.end(), packet.data.begin(), packet.data.end());
      return words;
    };
    EXPECT_TRUE(drawn().empty());
    for (const auto& change : kChanges) {
      change();
      const auto partial = drawn();
      // Locking anew forces a full fetch to compare with the partial one, and leaves the arrays
      // locked for the next change.
      glUnlockArraysEXT();
      glLockArraysEXT(0, 4);
      EXPECT_FALSE(partial.empty());
      EXPECT_EQ(partial, drawn()) << state << ", change " << &change - kChanges;
    }
  }
}

TEST_F(ArrayTest, ABatchIsNotLitAgainOnceItsArraysAreGone) {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  UseQuadrantTexture();
  {
    // Lives only in this block, so its normals are freed before the lighting changes below.
    // Lighting the old batch again would read freed memory.
    const Mesh mesh({{8, 8}, {40, 8}, {8, 40}});
    const std::vector<GLfloat> otherTexCoords(6, 0.5f);
    mesh.Enable();
    glLockArraysEXT(0, 3);
    DrawIndices(GL_TRIANGLES, {0, 1, 2});
    // Only the coordinates are fetched again, so the batch keeps the colours lit from the mesh's normals.
    glTexCoordPointer(2, GL_FLOAT, 0, otherTexCoords.data());
    DrawIndices(GL_TRIANGLES, {0, 1, 2});
    glUnlockArraysEXT();
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  // Each of these lights the vertices that wait between glBegin and glEnd, and only those.
  const GLfloat red[] = {1, 0, 0, 1};
  glMaterialfv(GL_FRONT, GL_EMISSION, red);
  glEnable(GL_COLOR_MATERIAL);
  SetColor(kGreen);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glRecti(0, 0, 8, 8);
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

TEST_F(ArrayTest, LockedColorsConvertByShifts) {
  const GLint positions[] = {8, 8, 40, 8, 8, 40};
  glVertexPointer(2, GL_INT, 0, positions);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  const auto converted = [&]<class T>(GLenum type, std::initializer_list<T> color) {
    std::vector<T> colors(color);
    // Zeros fill the other two vertices; only the first one's colour is checked.
    colors.resize(3 * color.size());
    glColorPointer(static_cast<GLint>(color.size()), type, 0, colors.data());
    PacketLog log(machine());
    DrawLocked(GL_TRIANGLES, {0, 1, 2}, 3);
    return log.All<sim::DrawPacket>().at(0).Vertex(0).color;
  };
  // Packed as alpha, red, green, blue. A signed byte shifts left by one, so 127 gives 0xFE, not
  // 0xFF, and negatives give 0. Wider integers shift right: the short 0x100 by 7 gives 2, the int
  // 1 << 23 by 23 gives 1. Floats scale by 255 and round, so 0.5 gives 0x80.
  EXPECT_EQ(converted(GL_BYTE, std::initializer_list<GLbyte>{127, -5, 64, 127}), 0xFEFE0080);
  EXPECT_EQ(converted(GL_UNSIGNED_BYTE, std::initializer_list<GLubyte>{1, 2, 3}), 0xFF010203);
  EXPECT_EQ(converted(GL_SHORT, std::initializer_list<GLshort>{32767, -1, 0x100}), 0xFFFF0002);
  EXPECT_EQ(converted(GL_UNSIGNED_SHORT, std::initializer_list<GLushort>{0xFFFF, 0x8000, 0xFF}), 0xFFFF8000);
  EXPECT_EQ(converted(GL_INT, {-1, 1 << 30, 1 << 23}), 0xFF008001);
  EXPECT_EQ(converted(GL_UNSIGNED_INT, {0xFFFFFFFFu, 0x80000000u, 0u, 0x7FFFFFFFu}), 0x7FFF8000u);
  EXPECT_EQ(converted(GL_FLOAT, {0.5f, -0.25f, 2.0f}), 0xFF8000FF);
  EXPECT_EQ(converted(GL_DOUBLE, {1.0, 0.0, 0.2}), 0xFFFF0033);
}

TEST_F(ArrayTest, AwkwardLockedArraysStillDrawRight) {
  const auto drawn = [](size_t lockCount) {
    return Outline(FeedbackPrimitives([=] { DrawLocked(GL_LINES, {0, 1}, lockCount); }));
  };
  const GLdouble doubles[] = {1, 2, 3, 4};
  const GLfloat floats[] = {5, 6, 7, 8};
  // One byte past a 4-byte boundary, so the floats are certain to be misaligned.
  alignas(4) char misaligned[1 + sizeof floats];
  std::memcpy(misaligned + 1, floats, sizeof floats);

  glEnableClientState(GL_VERTEX_ARRAY);
  EXPECT_EQ(drawn(2), "") << "an array without a pointer";
  glVertexPointer(2, GL_DOUBLE, 0, doubles);
  EXPECT_EQ(drawn(2), "R(1,2)(3,4)");
  glVertexPointer(2, GL_FLOAT, 0, misaligned + 1);
  EXPECT_EQ(drawn(2), "R(5,6)(7,8)");
  glVertexPointer(2, GL_FLOAT, 0, floats);
  glTranslatef(1, 0, 0);
  // Index 1 lies outside a lock of one vertex and must still be read from the array: (7,8) moved
  // by 1 is (8,8).
  EXPECT_EQ(drawn(1), "R(6,6)(8,8)") << "an index beyond the lock";
  glEnableClientState(GL_COLOR_ARRAY);
  EXPECT_EQ(drawn(2), "R(6,6)(8,8)") << "a colour array without a pointer";
  glDisableClientState(GL_VERTEX_ARRAY);
  EXPECT_EQ(drawn(2), "");
}

TEST_F(ArrayTest, TriangleListsAreJoinedIntoStrips) {
  const Mesh mesh(CirclePoints(2000));
  mesh.Enable();
  Indices longStrip;
  // Odd triangles swap their first two indices, as a strip does to keep its winding: 0 1 2, then 2
  // 1 3, then 2 3 4. The remainder wraps the 3000 triangles round the 2000 points.
  for (GLuint i = 0; i < 3000; ++i)
    longStrip.insert(longStrip.end(), {(i + i % 2) % 2000, (i + 1 - i % 2) % 2000, (i + 2) % 2000});

  for (const bool locked : {false, true}) {
    if (locked) glLockArraysEXT(0, 2000);
    const auto stripLengths = [&](const Indices& indices) {
      PacketLog log(machine());
      DrawIndices(GL_TRIANGLES, indices);
      std::vector<uint32_t> lengths;
      for (const auto& packet : log.All<sim::DrawPacket>()) lengths.push_back(packet.count);
      return lengths;
    };
    // The first three triangles share edges and become one strip of 5 vertices, 7 8 9 stands alone
    // with 3, and the lone 5 is dropped.
    EXPECT_EQ(stripLengths({0, 1, 2, 2, 1, 3, 2, 3, 4, 7, 8, 9, 5}), (Indices{5, 3}));
    // Both triangles run along the edge 1 2 in the same direction, so their windings differ and
    // they must not be joined.
    EXPECT_EQ(stripLengths({0, 1, 2, 1, 2, 3}), (Indices{3, 3}));
    EXPECT_TRUE(SameTrace(FeedbackPrimitives([&] { DrawIndices(GL_TRIANGLES, longStrip); }), FeedbackPrimitives([&] {
                            DrawIndices<GLushort>(GL_TRIANGLES, GL_UNSIGNED_SHORT, longStrip);
                          })));
  }
}

TEST_F(ArrayTest, OnlyCompiledDrawsFetchTheIndexArray) {
  const GLubyte colorIndices[] = {7, 9};
  glIndexPointer(GL_UNSIGNED_BYTE, 0, colorIndices);
  glEnableClientState(GL_INDEX_ARRAY);
  glArrayElement(0);
  glDrawArrays(GL_POINTS, 0, 2);
  glNewList(1, GL_COMPILE);
  // Compiling fetches element 1, the 9, into the list without executing it. The current index
  // therefore keeps its initial 1 until glCallList.
  glDrawArrays(GL_POINTS, 1, 1);
  glDrawElements(GL_POINTS, 1, GL_INT, colorIndices);
  EXPECT_GL_ERROR(GL_INVALID_ENUM);
  glEndList();
  EXPECT_EQ(GetFloat(GL_CURRENT_INDEX), 1);
  glCallList(1);
  EXPECT_EQ(GetFloat(GL_CURRENT_INDEX), 9);
}

TEST_F(ArrayTest, LockedNormalsOfEveryTypeLightAsGlNormalDoes) {
  Light();
  const Points points = CirclePoints(6, 28);
  glVertexPointer(2, GL_FLOAT, 0, points.data());
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  const auto check = [&]<class T>(GLenum type, T largest, size_t offset, auto normal) {
    std::vector<T> values;
    // Each n is a percentage of the largest value. Dividing before multiplying keeps GLint in
    // range: 21474836 * 90 is still below INT32_MAX.
    for (int i = 0; i < 6; ++i)
      for (int n : {20 * i - 50, 30 - 7 * i, 90 - i}) values.push_back(static_cast<T>(largest / 100 * n));
    const Traced expected = FeedbackPrimitives([&] {
      glBegin(GL_POLYGON);
      for (size_t i = 0; i < points.size(); ++i) normal(&values[3 * i]), glVertex2fv(points[i].data());
      glEnd();
    });
    std::vector<std::byte> bytes(offset + values.size() * sizeof(T));
    std::memcpy(bytes.data() + offset, values.data(), values.size() * sizeof(T));
    // The buffer lasts only until this lambda returns, so the locked draw has to happen inside it.
    glNormalPointer(type, 0, bytes.data() + offset);
    return SameTrace(FeedbackPrimitives([] { DrawLocked(GL_POLYGON, Iota(6), 6); }), expected);
  };
  EXPECT_TRUE(check(GL_BYTE, GLbyte{127}, 0, [](const GLbyte* v) { glNormal3bv(v); }));
  EXPECT_TRUE(check(GL_SHORT, GLshort{32767}, 0, [](const GLshort* v) { glNormal3sv(v); }));
  EXPECT_TRUE(check(GL_INT, GLint{INT32_MAX}, 0, [](const GLint* v) { glNormal3iv(v); }));
  EXPECT_TRUE(check(GL_FLOAT, 1.0f, 1, [](const GLfloat* v) { glNormal3fv(v); }));  // misaligned, so converted
}

}  // namespace
