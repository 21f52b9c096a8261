/*
 * Turns a seed into a scene of four objects, each with random state and a random mesh, under one
 * shared projection. A single generator supplies the choices, and the submission has no influence
 * on them, so a seed and a repertoire give the same scene whichever way it is sent. Adding,
 * dropping or reordering a draw from the generator changes what comes after it. The matrix is set
 * before the rest of an object's state, because lights, clip planes and eye planes are transformed
 * by the matrix of the moment. The mesh then goes out vertex by vertex or from arrays.
 */
#include "tests/system/random_scene.h"

#include <array>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "tests/support/gl_test.h"
#include "tests/support/textures.h"

namespace {

constexpr int kUnits = 2;

// Its numbers are the same in every build, unlike those of the standard distributions.
class Dice {
 public:
  explicit Dice(uint32_t seed) : engine_(seed) {}
  // The limit must not be 0.
  unsigned Below(unsigned limit) { return engine_() % limit; }
  bool OneIn(unsigned chances) { return Below(chances) == 0; }
  // Both ends can come up, as the fraction runs from 0 / 1024 to 1024 / 1024.
  float Between(float low, float high) { return low + (high - low) * static_cast<float>(Below(1025)) / 1024; }
  GLenum Pick(std::initializer_list<GLenum> choices) { return choices.begin()[Below(choices.size())]; }

  template <size_t kCount>
  std::array<GLfloat, kCount> Floats(float low, float high) {
    std::array<GLfloat, kCount> values;
    for (GLfloat& value : values) value = Between(low, high);
    return values;
  }

 private:
  std::mt19937 engine_;
};

struct MeshVertex {
  std::array<GLfloat, 3> position, normal;
  std::array<GLfloat, 2> texCoord[kUnits];
  std::array<GLubyte, 4> color;
};

// Either a few large primitives, or a ribbon of small ones that is long enough to be drawn in pieces.
std::vector<MeshVertex> MakeMesh(Dice& dice, bool ribbon) {
  // 300 to 599 vertices, or 6 to 13. The count need not fit the primitive, since GL ignores an
  // incomplete one at the end.
  std::vector<MeshVertex> mesh(ribbon ? 300 + dice.Below(300) : 6 + dice.Below(8));
  for (int i = 0; MeshVertex & vertex : mesh) {
    vertex = {dice.Floats<3>(-2, 2), dice.Floats<3>(-1, 1), {dice.Floats<2>(0, 1), dice.Floats<2>(0, 1)}};
    if (ribbon) {
      // Even vertices lie near radius 1.6 and odd ones near 1, shifted by up to 0.04 by the random
      // position, which is read here before it is overwritten. At 0.02 radians a step, 599
      // vertices wind almost twice round, and the rise in z keeps the turns apart.
      const double angle = i * 0.02, radius = (i % 2 ? 1 : 1.6) + vertex.position[0] / 50;
      vertex.position = {float(radius * std::cos(angle)), float(radius * std::sin(angle)), float(angle / 8 - 0.7)};
      vertex.texCoord[0] = vertex.texCoord[1] = {float(angle / 4), float(radius / 2)};
    }
    for (GLubyte& channel : vertex.color) channel = 60 + dice.Below(196);
    ++i;
  }
  return mesh;
}

void SetLighting(Dice& dice) {
  glEnable(GL_LIGHTING);
  // The random normals are not of unit length, which lighting expects.
  glEnable(GL_NORMALIZE);
  if (dice.OneIn(2)) glEnable(GL_COLOR_MATERIAL);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, dice.Floats<4>(0, 0.5f).data());
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, dice.Between(1, 8));
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, dice.OneIn(3));
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, dice.Pick({GL_SINGLE_COLOR_EXT, GL_SEPARATE_SPECULAR_COLOR_EXT}));
  for (GLenum light : {GL_LIGHT0, GL_LIGHT3}) {
    auto position = dice.Floats<4>(-4, 4);
    // 1 makes a point light, 0 a directional one.
    position[3] = dice.OneIn(2);
    glLightfv(light, GL_POSITION, position.data());
    glLightfv(light, GL_DIFFUSE, dice.Floats<4>(0.3f, 1).data());
    glEnable(light);
  }
}

// The texels change gently and wrap without a jump, so that a small error in a coordinate stays a small one in colour.
void SetTexture(Dice& dice, bool everything, bool lastUnit) {
  const auto phases = dice.Floats<4>(0, 6);
  const auto waves = [&](int x, int y) {
    // Each phase gives one byte, between 170 - 80 and 170 + 80, so none spills into its neighbour.
    uint32_t texel = 0;
    for (float phase : phases)
      texel = texel << 8 | std::lround(170 + 40 * std::sin(x * M_PI / 4 + phase) + 40 * std::cos(y * M_PI / 4 - phase));
    return texel;
  };
  glEnable(GL_TEXTURE_2D);
  const GLenum format = dice.Pick({GL_RGBA8, GL_RGB8, GL_RGBA4, GL_RGB5, everything ? GL_COMPRESSED_RGB_ARB : GL_RGB4});
  for (int level = 0; level < 4; ++level) LoadImage2D(format, 8 >> level, 8 >> level, waves, level);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  everything ? dice.Pick({GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR}) : GL_LINEAR);
  // Where the sum is left out, GL_MODULATE takes its place and so comes up twice as often.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
            dice.Pick({GL_MODULATE, GL_REPLACE, GL_DECAL, everything || lastUnit ? GL_ADD : GL_MODULATE}));
  if (dice.OneIn(4)) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, dice.Pick({GL_OBJECT_LINEAR, GL_EYE_LINEAR, GL_SPHERE_MAP}));
    for (GLenum plane : {GL_OBJECT_PLANE, GL_EYE_PLANE}) glTexGenfv(GL_S, plane, dice.Floats<4>(-0.3f, 0.3f).data());
    glEnable(GL_TEXTURE_GEN_S);
  }
}

// Every mesh lies within 3.5 units of a point that is 6 to 7 units away, so the near and far planes always cut.
void SetProjection(Dice& dice, bool everything) {
  constexpr double kNear = 4.5, kFar = 8;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (dice.OneIn(2)) {
    glOrtho(-1.5, 1.5, -1.5, 1.5, kNear, kFar);
  } else {
    // A mesh within 3.5 units of a point 6 units away reaches sideways to at most 0.72 of its
    // distance. The wide frustum opens to 3.3 / 4.5 = 0.73, so its side planes cut nothing; the
    // narrow one opens to only 0.27.
    const double side = everything ? 1.2 : 3.3;
    glFrustum(-side, side, -side, side, kNear, kFar);
  }
  // SetState loads its matrix without choosing a mode, so it relies on this one.
  glMatrixMode(GL_MODELVIEW);
}

void SetState(Dice& dice, bool everything) {
  // No component is below 0.1, so the axis can't vanish.
  const auto axis = dice.Floats<3>(0.1f, 1);
  glLoadIdentity();
  // The last call acts first on a vertex: the mesh is turned about its own origin, and then moved
  // away.
  glTranslatef(0, 0, dice.Between(-7, -6));
  glRotatef(dice.Between(-50, 50), axis[0], axis[1], axis[2]);
  if (!dice.OneIn(4)) glEnable(GL_DEPTH_TEST);
  if (dice.OneIn(4)) glEnable(GL_CULL_FACE);
  if (dice.OneIn(4)) glShadeModel(GL_FLAT);
  if (dice.OneIn(2)) SetLighting(dice);
  if (dice.OneIn(3)) {
    glEnable(GL_BLEND);
    // Picked ahead of the call, because C++ leaves the order of evaluating arguments open, and
    // with it the order of the two draws.
    const GLenum source = dice.Pick({GL_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_DST_COLOR});
    glBlendFunc(source, dice.Pick({GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR}));
  }
  if (dice.OneIn(4)) {
    // The origin of the mesh gives 0.5 in this equation, so it stays on the visible side whatever
    // the slope.
    const GLdouble plane[] = {dice.Between(-1, 1), dice.Between(-1, 1), dice.Between(-1, 1), 0.5};
    glClipPlane(GL_CLIP_PLANE2, plane);
    glEnable(GL_CLIP_PLANE2);
  }
  // Counting down leaves unit 0, the default, as the active one.
  for (int unit = kUnits - 1; unit >= 0; --unit) {
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glBindTexture(GL_TEXTURE_2D, 1 + unit);
    if (dice.OneIn(2 + unit)) SetTexture(dice, everything, unit == kUnits - 1);
  }
  if (!everything) return;
  if (dice.OneIn(3)) {
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, dice.Pick({GL_LINEAR, GL_EXP, GL_EXP2}));
    // Fog stays partial between the near and far planes. With the default start of 0, the linear
    // mode leaves (12 - 4.5) / 12 = 0.63 of the colour at one and 0.33 at the other.
    glFogf(GL_FOG_END, 12);
    glFogf(GL_FOG_DENSITY, 0.15f);
  }
  if (dice.OneIn(6)) glPolygonMode(GL_BACK, dice.Pick({GL_LINE, GL_POINT}));
  glPointSize(dice.Between(1, 4));
}

void DrawImmediate(GLenum mode, const std::vector<MeshVertex>& mesh) {
  glBegin(mode);
  for (const MeshVertex& vertex : mesh) {
    glColor4ubv(vertex.color.data());
    glNormal3fv(vertex.normal.data());
    for (int unit = 0; unit < kUnits; ++unit)
      glMultiTexCoord2fvARB(GL_TEXTURE0_ARB + unit, vertex.texCoord[unit].data());
    // This sends the vertex with the attributes current at the moment, so it comes last.
    glVertex3fv(vertex.position.data());
  }
  glEnd();
}

void DrawFromArrays(GLenum mode, const std::vector<MeshVertex>& mesh, Submission submission) {
  // Saves the pointers and enables, so that after the pop none of them points into the mesh, which
  // the caller soon destroys.
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glVertexPointer(3, GL_FLOAT, sizeof mesh[0], &mesh[0].position);
  glNormalPointer(GL_FLOAT, sizeof mesh[0], &mesh[0].normal);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof mesh[0], &mesh[0].color);
  for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY}) glEnableClientState(array);
  for (int unit = 0; unit < kUnits; ++unit) {
    glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glTexCoordPointer(2, GL_FLOAT, sizeof mesh[0], &mesh[0].texCoord[unit]);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  // Counting up from 0, the indices give glDrawElements the same vertices in the same order as
  // glDrawArrays.
  std::vector<GLuint> indices(mesh.size());
  std::iota(indices.begin(), indices.end(), 0);
  if (submission == Submission::kLockedElements) glLockArraysEXT(0, mesh.size());
  if (submission == Submission::kDrawArrays) {
    glDrawArrays(mode, 0, mesh.size());
  } else {
    glDrawElements(mode, indices.size(), GL_UNSIGNED_INT, indices.data());
  }
  if (submission == Submission::kLockedElements) glUnlockArraysEXT();
  glPopClientAttrib();
}

}  // namespace

void DrawRandomScene(uint32_t seed, Repertoire repertoire, Submission submission) {
  constexpr GLuint kList = 1;
  constexpr int kObjects = 4;
  const bool everything = repertoire == Repertoire::kEverything;
  Dice dice(seed);
  // From here on calls are only recorded, and the scene appears at glCallList. The list holds its
  // own copies of vertices and texels, whose memory is gone by then.
  if (submission == Submission::kList) glNewList(kList, GL_COMPILE);
  ClearTo(0x203040);
  SetProjection(dice, everything);
  for (int object = 0; object < kObjects; ++object) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    SetState(dice, everything);
    // A random polygon would not be convex, and then nothing says how it is to be drawn.
    const GLenum mode =
        everything ? dice.Below(GL_POLYGON) : dice.Pick({GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN});
    // Nor are these quads flat, so their diagonal shows; and that depends on whether their piece of the mesh is
    // clipped.
    const std::vector<MeshVertex> mesh = MakeMesh(dice, mode <= GL_TRIANGLE_STRIP && dice.OneIn(3));
    // Relies on the order of the enumerators, with kImmediate and kList before those that use
    // arrays.
    submission <= Submission::kList ? DrawImmediate(mode, mesh) : DrawFromArrays(mode, mesh, submission);
    glPopAttrib();
  }
  if (submission == Submission::kList) {
    glEndList();
    glCallList(kList);
  }
}
