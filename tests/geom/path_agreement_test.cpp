// A long walk through the state, with the same geometry drawn in every way at each step. The locked range has been
// drawn just before each change, so a cache that misses a change shows as well.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "tests/geom/shapes.h"

namespace {

using Random = std::minstd_rand;
using Draw = std::function<void()>;

// Draws the same random vertices from locked arrays, in immediate mode, from unlocked arrays and
// from a display list, and requires the results to agree. In each step Walk builds a Star, draws
// it locked, applies one random entry of kChanges and draws again; the immediate drawing is the
// reference for the other three. Changes are not undone, so the state drifts further with each
// step. The two tests supply how a drawing is observed, as feedback values or as an image, and how
// two results are compared.
float Between(Random& random, float low, float high) {
  return low + (high - low) * static_cast<float>(random() % 1024) / 1024;
}

Floats Some(Random& random, float low, float high) {
  // Gives four values in each case; commands that take two or three read the front ones.
  Floats values(4);
  for (float& value : values) value = Between(random, low, high);
  return values;
}

GLenum OneOf(Random& random, std::initializer_list<GLenum> choices) {
  // A choice listed twice is drawn twice as often.
  return choices.begin()[random() % choices.size()];
}

void Toggle(GLenum capability) { (glIsEnabled(capability) ? glDisable : glEnable)(capability); }

void ReplaceMatrix(GLenum mode, const Draw& multiply) {
  // Leaves the modelview selected, which the rotation in kChanges relies on.
  glMatrixMode(mode);
  glLoadIdentity();
  multiply();
  glMatrixMode(GL_MODELVIEW);
}

// DrawImmediate unpacks its flags in this order, so the two must change together.
constexpr GLenum kArrays[] = {GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_FOG_COORDINATE_ARRAY_EXT,
                              GL_EDGE_FLAG_ARRAY};

void ToggleArray(Random& random) {
  const GLenum array = kArrays[random() % std::size(kArrays)];
  (glIsEnabled(array) ? glDisableClientState : glEnableClientState)(array);
}

// The trace of a failure names a change by its index here. ToggleArray is entered twice to come up
// more often.
void (*const kChanges[])(Random&) = {
    ToggleArray,
    ToggleArray,
    [](Random& r) {
      Toggle(OneOf(r, {GL_LIGHTING, GL_LIGHT0, GL_LIGHT1, GL_NORMALIZE, GL_COLOR_MATERIAL}));
    },
    [](Random& r) {
      Toggle(OneOf(r, {GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_Q}));
    },
    [](Random& r) {
      Toggle(OneOf(r, {GL_FOG, GL_CULL_FACE, GL_CLIP_PLANE0, GL_POLYGON_OFFSET_FILL}));
    },
    [](Random& r) {
      glShadeModel(OneOf(r, {GL_FLAT, GL_SMOOTH}));
    },
    [](Random& r) {
      glFrontFace(OneOf(r, {GL_CW, GL_CCW}));
    },
    [](Random& r) {
      // GL_FILL is doubled so that filled back faces stay as likely as points and lines together.
      glPolygonMode(GL_BACK, OneOf(r, {GL_POINT, GL_LINE, GL_FILL, GL_FILL}));
    },
    [](Random& r) { glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, r() % 2); },
    [](Random& r) {
      glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, OneOf(r, {GL_SINGLE_COLOR_EXT, GL_SEPARATE_SPECULAR_COLOR_EXT}));
    },
    [](Random& r) {
      // The temporary vector lives until the call ends, long enough for the command to read it.
      glLightfv(GL_LIGHT1, OneOf(r, {GL_POSITION, GL_DIFFUSE}), Some(r, 0, 1).data());
    },
    [](Random& r) {
      glMaterialfv(GL_FRONT_AND_BACK, OneOf(r, {GL_DIFFUSE, GL_SPECULAR}), Some(r, 0, 1).data());
    },
    [](Random& r) {
      glFogi(GL_FOG_COORDINATE_SOURCE_EXT, OneOf(r, {GL_FOG_COORDINATE_EXT, GL_FRAGMENT_DEPTH_EXT}));
    },
    [](Random& r) { glFogf(GL_FOG_DENSITY, Between(r, 0, 1)); },
    [](Random& r) {
      glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, OneOf(r, {GL_OBJECT_LINEAR, GL_EYE_LINEAR, GL_SPHERE_MAP}));
    },
    [](Random& r) {
      glTexGenfv(GL_S, OneOf(r, {GL_OBJECT_PLANE, GL_EYE_PLANE}), Some(r, 0, 1).data());
    },
    [](Random& r) { glColor4fv(Some(r, 0, 1).data()); },
    [](Random& r) { glNormal3fv(Some(r, -1, 1).data()); },
    [](Random& r) { glTexCoord2fv(Some(r, 0, 1).data()); },
    [](Random& r) { glTexCoord4fv(Some(r, 0.5f, 2).data()); },
    [](Random& r) { glDepthRange(0, Between(r, 0.5f, 1)); },
    [](Random& r) { glViewport(r() % 8, 0, 56, 64); },
    [](Random& r) {
      glClipPlane(GL_CLIP_PLANE0, std::array<GLdouble, 4>{1, Between(r, -1, 1), 0, 0.4}.data());
    },
    [](Random& r) { glRotatef(Between(r, -20, 20), 0.2f, 0.1f, 1); },
    [](Random& r) { ReplaceMatrix(GL_PROJECTION, [&] { glScalef(Between(r, 0.7f, 1.6f), 1, 1); }); },
    [](Random& r) { ReplaceMatrix(GL_TEXTURE, [&] { r() % 2 ? glRotatef(30, 1, 0, 1) : void(); }); },
    [](Random&) { glRasterPos2i(0, 0); },
};

// Each vertex turns sharply, so that no line strip is merged and every piece of a long primitive is clipped alike.
struct Star {
  // The arrays interleave in this struct, with its size as the stride of each pointer.
  struct Vertex {
    GLfloat position[3], normal[3], texCoord[2], fogCoord;
    GLubyte color[4];
    GLboolean edgeFlag;
  };

  Star(Random& random, size_t count) : vertices(count), indices(count) {
    // Indices count up from 0, so an indexed draw visits the vertices in the same order as the
    // other ways.
    std::iota(indices.begin(), indices.end(), 0);
    float angle = 0;
    for (Vertex& vertex : vertices) {
      const Floats n = Some(random, -1, 1), c = Some(random, 0, 255);
      // 2.4 radians is about 137 degrees, which makes the sharp turn. The radius of 0.8 fits the
      // clip volume under an identity projection.
      angle += 2.4f;
      vertex = {
          {0.8f * std::cos(angle), 0.8f * std::sin(angle), n[3] / 2}, {n[0], n[1], n[2]}, {n[1], n[3]}, c[3] / 255,
          {GLubyte(c[0]), GLubyte(c[1]), GLubyte(c[2]), 255},         n[0] < 0.5f};
    }
    // The pointers refer to this object's own vector, so the star must outlive its draws and the
    // vector must not be resized.
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), vertices[0].position);
    glNormalPointer(GL_FLOAT, sizeof(Vertex), vertices[0].normal);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), vertices[0].color);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), vertices[0].texCoord);
    glFogCoordPointerEXT(GL_FLOAT, sizeof(Vertex), &vertices[0].fogCoord);
    glEdgeFlagPointer(sizeof(Vertex), &vertices[0].edgeFlag);
  }

  GLsizei Count() const { return static_cast<GLsizei>(vertices.size()); }

  // Gives the attributes whose arrays are enabled.
  void DrawImmediate(GLenum mode) const {
    std::array<bool, std::size(kArrays)> enabled;
    // The flags are read before glBegin because glIsEnabled is not allowed between glBegin and
    // glEnd.
    for (size_t i = 0; i < enabled.size(); ++i) enabled[i] = glIsEnabled(kArrays[i]);
    const auto [normals, colors, texCoords, fogCoords, edgeFlags] = enabled;
    glBegin(mode);
    for (const Vertex& vertex : vertices) {
      if (normals) glNormal3fv(vertex.normal);
      if (colors) glColor4ubv(vertex.color);
      if (texCoords) glTexCoord2fv(vertex.texCoord);
      if (fogCoords) glFogCoordfEXT(vertex.fogCoord);
      if (edgeFlags) glEdgeFlag(vertex.edgeFlag);
      // The position comes last, since it submits the vertex with the attributes current at that
      // moment.
      glVertex3fv(vertex.position);
    }
    glEnd();
  }

  void DrawElements(GLenum mode) const { glDrawElements(mode, Count(), GL_UNSIGNED_INT, indices.data()); }

  void DrawFromList(GLenum mode) const {
    // List 1 is replaced on each call. Array contents are read while the list is compiled, so it
    // holds this star's data.
    glNewList(1, GL_COMPILE);
    glDrawArrays(mode, 0, Count());
    glEndList();
    glCallList(1);
  }

  std::vector<Vertex> vertices;
  std::vector<GLuint> indices;
};

class PathAgreementTest : public GlTest {
 protected:
  // `observe` runs a preparation and a drawing, and gives what the drawing alone produced.
  template <class Observe, class Compare>
  void Walk(int steps, size_t longest, Observe observe, Compare same) {
    UseQuadrantTexture();
    ReplaceMatrix(GL_PROJECTION, [] {});
    glEnable(GL_LIGHT0);
    glPolygonOffset(1, 2);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The default seed repeats the same walk on each run, so a failing step can be found again.
    Random random;
    // Stops at the first disagreement, as later steps would build on the same state.
    for (int step = 0; step < steps && !HasFailure(); ++step) {
      // The ten primitive modes are numbered from 0 to GL_POLYGON.
      const GLenum mode = random() % (GL_POLYGON + 1);
      // Most stars have 4 to 15 vertices. Every eighth step may go up to longest + 3, except for
      // polygons, to reach primitives too long to handle in one piece.
      const Star star(random, 4 + random() % (step % 8 == 0 && mode != GL_POLYGON ? longest : 12));
      const size_t change = random() % std::size(kChanges);
      SCOPED_TRACE(testing::Message() << "step " << step << ", change " << change << ", mode " << mode << ", "
                                      << star.Count() << " vertices");
      glLockArraysEXT(0, star.Count());
      const auto locked = observe(
          [&] {
            // The first draw gives any cache of the locked range its contents under the old state;
            // the change then has to make them invalid before the observed draw.
            star.DrawElements(mode);
            kChanges[change](random);
          },
          [&] { star.DrawElements(mode); });
      glUnlockArraysEXT();

      const Draw nothing = [] {};
      // Drawn after the change and without arrays, so it shows what the new state should give.
      const auto immediate = observe(nothing, [&] { star.DrawImmediate(mode); });
      EXPECT_TRUE(same(locked, immediate)) << "locked";
      EXPECT_TRUE(same(observe(nothing, [&] { star.DrawElements(mode); }), immediate)) << "elements";
      EXPECT_TRUE(same(observe(nothing, [&] { star.DrawFromList(mode); }), immediate)) << "list";
    }
    EXPECT_GL_ERROR(GL_NO_ERROR);
  }
};

TEST_F(PathAgreementTest, InFeedback) {
  Open();
  const auto observe = [](const Draw& prepare, const Draw& draw) {
    // Marks where the preparation ends in the feedback stream.
    constexpr float kMark = -12345;
    Floats values = FeedbackValues(GL_4D_COLOR_TEXTURE, [&] {
      prepare();
      glPassThrough(kMark);
      draw();
    });
    // Removes what the preparation produced. The mark itself stays as the first value in each
    // result, so it compares equal.
    values.erase(values.begin(), std::ranges::find(values, kMark));
    return values;
  };
  Walk(400, 600, observe, [](const Floats& a, const Floats& b) { return FloatsNear(a, b); });
}

TEST_F(PathAgreementTest, OnTheScreen) {
  for (Path path : kPaths) {
    // Opens again for each path, so the second walk does not start from the state the first one
    // left.
    Open({.path = path});
    SCOPED_TRACE(path);
    const auto observe = [&](const Draw& prepare, const Draw& draw) {
      prepare();
      // Wipes the pixels of the preparing draw, so that the image shows the observed one alone.
      glClear(GL_COLOR_BUFFER_BIT);
      draw();
      return Present();
    };
    Walk(120, 300, observe, [](const sim::Image& a, const sim::Image& b) { return SameImage(a, b); });
  }
}

}  // namespace
