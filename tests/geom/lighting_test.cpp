// The lighting equation, materials, colour material, and their commands and queries.
#include <array>
#include <cmath>
#include <random>

#include "tests/geom/feedback_capture.h"

namespace {

using Four = std::array<GLfloat, 4>;

// Checks lit colours against numbers worked out by hand or by a double-precision model. Most tests
// set lights and materials, then call LitColor, which sends one point through feedback and reads
// its colour as levels from 0 to 255; tests of clipping, separate specular or the drawing paths
// look at the window instead. The fixture keeps eye space equal to object space and leaves light 0
// shining along z. With default settings a surface facing it gives 0.2 * 0.2 + 0.8 = 0.84, level
// 214, and one facing away gives 0.04, level 10.
void SetLight(GLenum pname, Four values, GLenum light = GL_LIGHT0) { glLightfv(light, pname, values.data()); }
void SetMaterial(GLenum pname, Four values, GLenum face = GL_FRONT) { glMaterialfv(face, pname, values.data()); }

Floats Bytes(Floats color) {
  // A stored level k comes back as k / 255, and the product may land just beside k, so it is
  // rounded. This does not hide the truncation tested below: an untruncated 254.99 would round to
  // 255.
  for (float& channel : color) channel = std::round(channel * 255);
  return color;
}

// The colour, from 0 to 255, of a point.
Floats LitColor(const Floats& normal, const Floats& position = {0, 0, 0}) {
  // The normal becomes current state and stays in force for later drawing, which some tests rely
  // on.
  glNormal3fv(normal.data());
  return Bytes(FeedbackVertices([&] { DrawPrimitive(GL_POINTS, {position}); }).at(0).color);
}

// Alpha is 255 because it comes from the diffuse material, whose default alpha is 1.
Floats Grey(float level) { return {level, level, level, 255}; }

Floats MaterialOf(GLenum face, GLenum pname, size_t count = 4) {
  // The count must match what the query writes for this name: 4 for colours, 3 for colour indexes,
  // 1 for scalars. A smaller one would let the query write past the vector.
  Floats values(count);
  glGetMaterialfv(face, pname, values.data());
  return values;
}

class LightingTest : public GlTest {
 protected:
  void SetUp() override {
    Open();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel of the 64 by 64 window, with the origin at pixel 32, 32.
    glOrtho(-32, 32, -32, 32, -32, 32);
    // The tests expect to start with the modelview matrix selected, as it transforms light
    // positions, spot directions and normals.
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
  }
};

TEST_F(LightingTest, DefaultLightAndMaterial) {
  for (Path path : kPaths) {
    UsePath(path);
    glNormal3f(0, 0, 1);
    // This half faces the light and the other half faces away from it.
    glRecti(-32, -32, 0, 32);
    glNormal3f(0, 0, -1);
    glRecti(0, -32, 32, 32);
    EXPECT_TRUE(ShowsRect(Present(), {0, 0, 32, 64}, Rgb(214, 214, 214), Rgb(10, 10, 10))) << path;
  }
  // What remains is the light model's ambient 0.2 times the material's 0.2: 0.04 * 255 = 10.2,
  // truncated to 10.
  glDisable(GL_LIGHT0);
  EXPECT_EQ(LitColor({0, 0, 1}), Grey(10));
}

TEST_F(LightingTest, ChannelsAreTruncatedAndClamped) {
  glDisable(GL_LIGHT0);
  // With the light off and no ambient reflection, the emission alone makes the colour. Alpha is
  // taken from the diffuse material, so the emission's alpha of 0 has no effect.
  SetMaterial(GL_AMBIENT, {0, 0, 0, 0});
  SetMaterial(GL_EMISSION, {254.99f / 255, -3, 1e30f, 0});
  SetMaterial(GL_DIFFUSE, {0, 0, 0, 1.5});
  EXPECT_EQ(LitColor({0, 0, 1}), (Floats{254, 0, 255, 255}));
  // A NaN channel comes out as 0, and 0.5 * 255 = 127.5 is cut to 127.
  SetMaterial(GL_EMISSION, {NAN, 1, 0.5, 0});
  SetMaterial(GL_DIFFUSE, {0, 0, 0, -0.5});
  EXPECT_EQ(LitColor({0, 0, 1}), (Floats{0, 255, 127, 0}));
}

TEST_F(LightingTest, NormalsFollowTheModelview) {
  // Without GL_NORMALIZE the length counts: 0.04 + 0.8 * 0.5 = 0.44, level 112. The rotation by 60
  // degrees below gives the same, as its cosine is 0.5.
  EXPECT_EQ(LitColor({0, 0, 0.5}), Grey(112));
  glPushMatrix();
  glRotatef(60, 0, 1, 0);
  EXPECT_EQ(LitColor({0, 0, 1}), Grey(112));
  glPopMatrix();
  EXPECT_EQ(LitColor({0, 0, 1}), Grey(214));

  glEnable(GL_NORMALIZE);
  EXPECT_EQ(LitColor({0, 0, 0.5}), Grey(214));
  // A zero normal has no direction to normalise to; it must leave just the ambient part.
  EXPECT_EQ(LitColor({0, 0, 0}), Grey(10));
  glScalef(1, 1, 3);  // The normal becomes (4, 0, 3) / 5.
  // The cosine is 0.6, so the level is 255 * (0.04 + 0.48) = 132.6, cut to 132.
  EXPECT_EQ(LitColor({4, 0, 9}), Grey(132));
}

// The lighting equation in double precision, for one channel and a white material.
struct ReferenceLight {
  using Vector = std::array<double, 3>;
  // Both are in eye space. A w of 0 in the position makes the light directional, and 1 gives it a
  // place.
  Four position, spotDirection;
  float cutoff, exponent, constant, linear, quadratic, ambient, diffuse, specular;

  static double Dot(Vector a, Vector b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
  // One helper adds, subtracts with scale -1, and scales when a is zero.
  static Vector Sum(Vector a, Vector b, double scale) {
    return {a[0] + b[0] * scale, a[1] + b[1] * scale, a[2] + b[2] * scale};
  }
  // The vector must not be zero, as its length is the divisor.
  static Vector Unit(Vector v) { return Sum({}, v, 1 / std::sqrt(Dot(v, v))); }

  // Position and direction pass through the current modelview matrix, so it must be the identity
  // for At to agree. The braced single values set red and leave the other channels at 0, which is
  // why the comparison reads red.
  void Install(GLenum light) const {
    SetLight(GL_POSITION, position, light);
    SetLight(GL_SPOT_DIRECTION, spotDirection, light);
    SetLight(GL_AMBIENT, {ambient}, light);
    SetLight(GL_DIFFUSE, {diffuse}, light);
    SetLight(GL_SPECULAR, {specular}, light);
    glLightf(light, GL_SPOT_CUTOFF, cutoff);
    glLightf(light, GL_SPOT_EXPONENT, exponent);
    glLightf(light, GL_CONSTANT_ATTENUATION, constant);
    glLightf(light, GL_LINEAR_ATTENUATION, linear);
    glLightf(light, GL_QUADRATIC_ATTENUATION, quadratic);
    glEnable(light);
  }

  // Expects an eye-space vertex and a unit normal. For a directional light along (2, 3, 6), of
  // length 7, a normal of (0, 0, 1) gives 6/7; with ambient 0.1, diffuse 0.3 and no specular the
  // result is 0.1 + 0.257 = 0.357.
  double At(Vector vertex, Vector normal, double shininess, bool localViewer) const {
    // With w = 0 the vertex drops out and the position itself is the direction.
    const Vector toLight = Sum({position[0], position[1], position[2]}, vertex, -position[3]);
    const double distance = std::sqrt(Dot(toLight, toLight));
    // Attenuation needs a distance, so a directional light has none.
    double strength = position[3] == 0 ? 1 : 1 / (constant + linear * distance + quadratic * distance * distance);
    // A cutoff of 180 means no cone, and the exponent is then ignored as well.
    if (cutoff != 180) {
      // The minus sign turns the vector to the light into one from the light to the vertex,
      // comparable with the spot's axis.
      const double cosine = -Dot(Unit(toLight), Unit({spotDirection[0], spotDirection[1], spotDirection[2]}));
      strength *= cosine < std::cos(cutoff * M_PI / 180) ? 0 : std::pow(cosine, exponent);
    }
    const double facing = Dot(normal, Unit(toLight));
    // A surface turned away loses diffuse and specular, while the ambient part remains and is
    // still attenuated.
    if (facing <= 0) return strength * ambient;
    // The half vector lies between the direction to the light and that to the eye. A local viewer
    // sits at the origin, so the eye is towards -vertex; otherwise it is taken to be along z.
    const Vector half = Unit(localViewer ? Sum(Unit(toLight), Unit(vertex), -1) : Sum(Unit(toLight), {0, 0, 1}, 1));
    return strength * (ambient + facing * diffuse + specular * std::pow(std::max(Dot(normal, half), 0.0), shininess));
  }
};

TEST_F(LightingTest, EveryKindOfLightFollowsTheEquation) {
  constexpr float kShininess = 8;
  // Truncation costs one level, and each of the two power tables errs by up to 1.1 % of what it scales.
  constexpr float kTolerance = 3.0f / 255;
  for (GLenum pname : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR}) SetMaterial(pname, {1, 1, 1, 1});
  glMaterialf(GL_FRONT, GL_SHININESS, kShininess);
  // The global ambient light is removed, as the reference model has no term for it.
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, Four{}.data());
  // A second light, constant through the loop, shows that contributions are summed.
  const ReferenceLight fill{{-1, 0, 1, 0}, {0, 0, -1}, 180, 0, 1, 0, 0, 0, 0.1f, 0.1f};
  fill.Install(GL_LIGHT5);

  // The fixed seed gives the same points on every run.
  std::mt19937 random(1);
  // Steps of 0.01 from -10 to 10.
  const auto coordinate = [&] { return static_cast<double>(random() % 2001) / 100 - 10; };
  std::vector<std::array<ReferenceLight::Vector, 2>> points(300);
  for (auto& [vertex, normal] : points) {
    // With z from -13 to -3 the vertex stays inside the view volume and away from the eye at the
    // origin, where the local viewer would have no direction.
    vertex = {coordinate(), coordinate(), coordinate() / 2 - 8};
    // The z part is shifted to the range from -2 to 18, so most normals lean towards the viewer
    // and some turn away.
    normal = ReferenceLight::Unit({coordinate(), coordinate(), coordinate() + 8});
  }

  for (int kind = 0; kind < 32; ++kind) {
    // The five bits cover every combination of these properties; kind 10, for example, is a
    // directional spotlight with a specular part.
    const bool local = kind & 1, spot = kind & 2, attenuated = kind & 4, specular = kind & 8, localViewer = kind & 16;
    // Full strength gives at most 0.1 + 0.3 + 0.4 here and 0.1 + 0.1 from the fill light. The sum
    // of 1 keeps clamping out of the comparison. The spot direction is deliberately not of unit
    // length, which At allows for by normalising it.
    const ReferenceLight light{{2, 3, 6, local ? 1.0f : 0.0f},
                               {-0.2f, -0.1f, -2},
                               spot ? 35.0f : 180.0f,
                               5,
                               attenuated ? 0.9f : 1,
                               attenuated ? 0.02f : 0,
                               attenuated ? 0.001f : 0,
                               0.1f,
                               0.3f,
                               specular ? 0.4f : 0};
    light.Install(GL_LIGHT0);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, localViewer);
    const auto lit = FeedbackVertices([&] {
      glBegin(GL_POINTS);
      for (const auto& [vertex, normal] : points) glNormal3dv(normal.data()), glVertex3dv(vertex.data());
      glEnd();
    });
    // Results are matched to points by index, so a single clipped point would shift the rest.
    ASSERT_EQ(lit.size(), points.size());
    for (size_t i = 0; i < lit.size(); ++i) {
      const auto& [vertex, normal] = points[i];
      const double expected =
          light.At(vertex, normal, kShininess, localViewer) + fill.At(vertex, normal, kShininess, localViewer);
      ASSERT_NEAR(lit[i].color[0], expected, kTolerance) << "kind " << kind << ", point " << i;
    }
  }
}

TEST_F(LightingTest, OverlongAndUndefinedNormalsStayInsideThePowerTable) {
  SetMaterial(GL_DIFFUSE, {0, 0, 0, 1});
  SetMaterial(GL_SPECULAR, {0.5, 0.5, 0.5, 1});
  glMaterialf(GL_FRONT, GL_SHININESS, 100);
  // The huge normal must act like a cosine of 1 in the specular term: 0.04 + 0.5 = 0.54, level
  // 137. The NaN normal below must leave the ambient part alone.
  EXPECT_EQ(LitColor({0, 0, 1e30f}), Grey(137));
  EXPECT_EQ(LitColor({0, 0, NAN}), Grey(10));
}

TEST_F(LightingTest, AVertexAtInfinityIsLitFromItsDirection) {
  glMatrixMode(GL_PROJECTION);
  // In column order this gives clip z = -0.5 z - w and clip w = -z. The direction (0, 0, -1, 0)
  // becomes z 0.5 with w 1, so a vertex at infinity is inside the volume and does come back.
  const GLfloat endlessFrustum[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.5, -1, 0, 0, -1, 0};
  glLoadMatrixf(endlessFrustum);
  SetLight(GL_POSITION, {4, 0, 1, 1});
  glNormal3f(0, 0, 1);
  // From (0, 0, -2) the light lies along (4, 0, 3) / 5, cosine 0.6, level 132. From the infinite
  // vertex the light's own place no longer matters and the direction is (0, 0, 1), level 214. The
  // last point repeats the first to show that nothing carries over.
  const auto lit = FeedbackVertices([] { DrawPrimitive(GL_POINTS, {{0, 0, -2}, {0, 0, -1, 0}, {0, 0, -2}}); });
  EXPECT_EQ(Bytes(lit.at(0).color), Grey(132));
  EXPECT_EQ(Bytes(lit.at(1).color), Grey(214));
  EXPECT_EQ(Bytes(lit.at(2).color), Grey(132));
}

TEST_F(LightingTest, BackFacesTakeTheBackMaterialAndTheOppositeNormal) {
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  SetMaterial(GL_DIFFUSE, {0.4f, 0, 0, 1}, GL_BACK);
  // Points away from the light, so front faces get 10 while back faces, with the normal reversed,
  // get 0.04 + 0.4 = 0.44 in red, level 112.
  glNormal3f(0, 0, -1);
  for (Path path : kPaths) {
    UsePath(path);
    glRecti(-32, -32, 32, 32);
    glRecti(0, -32, -10000, 32);  // Clockwise, and clipped.
    EXPECT_TRUE(ShowsRect(Present(), {0, 0, 32, 64}, Rgb(112, 10, 10), Rgb(10, 10, 10))) << path;
  }
  const auto fed = FeedbackVertices([] { glRecti(0, -32, -16, 32); });
  // The rectangle comes back as two triangles.
  ASSERT_EQ(fed.size(), 6u);
  for (const FedVertex& vertex : fed) EXPECT_EQ(Bytes(vertex.color), (Floats{112, 10, 10, 255}));
}

TEST_F(LightingTest, AFlatClippedBackFaceTakesTheProvokingBackColor) {
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glShadeModel(GL_FLAT);
  for (Path path : kPaths) {
    UsePath(path);
    ClearTo(kBlack);
    glBegin(GL_QUADS);  // Clockwise, and clipped; only the last normal faces the light from behind.
    glNormal3f(0, 0, 1);
    glVertex2i(16, 16);
    glVertex2i(16, -16);
    glVertex2i(-10000, -16);
    // The last vertex of a quad provides its flat colour. Vertices created by clipping must take
    // it too, or the darker colour of the first three would show.
    glNormal3f(0, 0, -1);
    glVertex2i(-10000, 16);
    glEnd();
    EXPECT_TRUE(ShowsRect(Present(), {0, 16, 48, 32}, Rgb(214, 214, 214))) << path;
  }
}

TEST_F(LightingTest, TwoSidedLightingTakesEffectByItself) {
  const auto backFace = [this] {
    ClearTo(kBlack);
    glNormal3f(0, 0, -1);
    // The first x is the larger, so the corners run clockwise and this is a back face.
    glRectf(16, -16, -16, 16);
    return Present().At(32, 32);
  };
  // Switching both on and off shows that the light model call is enough to update the lighting.
  for (const GLint twoSided : {0, 1, 0}) {
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, twoSided);
    EXPECT_TRUE(ColorNear(backFace(), twoSided ? Rgb(214, 214, 214) : Rgb(10, 10, 10))) << twoSided;
  }
}

TEST_F(LightingTest, SeparateSpecularIsAddedAfterTheColor) {
  SetMaterial(GL_DIFFUSE, {0.4f, 0, 0, 1});
  SetMaterial(GL_SPECULAR, {0.2f, 0.6f, 0, 1});
  // Red is 0.04 + 0.4 + 0.2 and green 0.04 + 0.6, both 0.64 and so level 163.
  EXPECT_EQ(LitColor({0, 0, 1}), (Floats{163, 163, 10, 255}));
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, GL_SEPARATE_SPECULAR_COLOR_EXT);
  // Feedback carries the primary colour, so the specular part disappears from it.
  EXPECT_EQ(LitColor({0, 0, 1}), (Floats{112, 10, 10, 255}));

  SetMaterial(GL_SPECULAR, {0.25, 0.5, 0, 1});
  for (Path path : kPaths) {
    for (GLenum shading : {GL_SMOOTH, GL_FLAT}) {
      UsePath(path);
      glShadeModel(shading);
      ClearTo(kBlack);
      // Uses the normal left by LitColor, which faces the light. The specular parts, 63.75 and
      // 127.5, are truncated to 63 and 127 before they are added to the primary colour.
      glRecti(-10000, -32, 10000, 32);
      EXPECT_TRUE(ShowsRect(Present(), {0, 0, 64, 64}, Rgb(112 + 63, 10 + 127, 10))) << path << " " << shading;
    }
  }
}

TEST_F(LightingTest, AMaterialChangeReachesOnlyLaterVertices) {
  SetLight(GL_POSITION, {0, 0, 4, 1});
  const auto lit = FeedbackVertices([] {
    glBegin(GL_POINTS);
    glVertex2f(0, 0);
    SetMaterial(GL_DIFFUSE, {0.5, 0, 0, 0.5});
    // From here the light lies along (-3, 0, 4) / 5, so red is 0.04 + 0.5 * 0.8 = 0.44, level 112.
    glVertex2f(3, 0);
    glEnd();
  });
  EXPECT_EQ(Bytes(lit.at(0).color), Grey(214));
  EXPECT_EQ(Bytes(lit.at(1).color), (Floats{112, 10, 10, 127}));
}

TEST_F(LightingTest, ColorMaterialFollowsOneColorOfItsFaces) {
  SetLight(GL_AMBIENT, {0.25, 0.25, 0.25, 1});
  glColor4f(1, 0, 0.5, 0.5);
  // The ambient light is 0.2 + 0.25 = 0.45. When diffuse follows the colour, green is 0.45 * 0.2 =
  // 0.09, level 22, and blue 0.09 + 0.5 = 0.59, level 150. When ambient follows too, blue is 0.225
  // + 0.5 = 0.725, level 184.
  const std::pair<GLenum, Floats> kCases[] = {
      {GL_AMBIENT, {255, 204, 255, 255}},           {GL_DIFFUSE, {255, 22, 150, 127}},
      {GL_SPECULAR, {255, 226, 255, 255}},          {GL_EMISSION, {255, 226, 255, 255}},
      {GL_AMBIENT_AND_DIFFUSE, {255, 0, 184, 127}},
  };
  for (const auto& [mode, expected] : kCases) {
    glPushAttrib(GL_LIGHTING_BIT);
    // The mode is chosen before enabling, because enabling copies the current colour at once into
    // whatever the mode then names.
    glColorMaterial(GL_FRONT, mode);
    glEnable(GL_COLOR_MATERIAL);
    // The query takes one material colour at a time, so the combined mode is checked through its
    // diffuse half.
    const GLenum followed = mode == GL_AMBIENT_AND_DIFFUSE ? GL_DIFFUSE : mode;
    SetMaterial(followed, {0, 1, 0, 1});  // The current colour wins.
    EXPECT_TRUE(FloatsNear(MaterialOf(GL_FRONT, followed), {1, 0, 0.5, 0.5}));
    // The back material is not followed and keeps its default alpha of 1.
    EXPECT_EQ(MaterialOf(GL_BACK, followed)[3], 1);
    EXPECT_EQ(LitColor({0, 0, 1}), expected) << mode;
    glPopAttrib();
  }
}

TEST_F(LightingTest, EachVertexKeepsItsOwnMaterialColor) {
  glEnable(GL_COLOR_MATERIAL);
  const auto lit = FeedbackVertices([] {
    glBegin(GL_LINES);
    glColor3f(0.5, 0, 0);
    glVertex2f(0, 0);
    glColor3f(0, 0.25, 0);
    glVertex2f(5, 0);
    glEnd();
  });
  // Red is 0.2 * 0.5 + 0.5 = 0.6, exactly 153 levels, where a tiny error before truncation could
  // give 152; hence the tolerance. Green is 0.3, or 76.5, clear of such an edge.
  EXPECT_TRUE(FloatsNear(Bytes(lit.at(0).color), {153, 0, 0, 255}, 1));
  EXPECT_EQ(Bytes(lit.at(1).color), (Floats{0, 76, 0, 255}));
}

TEST_F(LightingTest, APopOfTheCurrentColorReachesTheColorMaterial) {
  glEnable(GL_COLOR_MATERIAL);
  glNormal3f(0, 0, 1);
  const GLuint list = glGenLists(1);
  // The list is compiled without being executed, so the colour its pop brings back is the one in
  // force at the call.
  glNewList(list, GL_COMPILE);
  glPushAttrib(GL_CURRENT_BIT);
  glColor3f(0, 0, 1);
  glRecti(-32, -32, 0, 32);
  glPopAttrib();
  glRecti(0, -32, 32, 32);  // in the colour that the pop brought back
  glEndList();
  for (bool fromList : {false, true}) {
    for (Path path : kPaths) {
      UsePath(path);
      glColor3f(1, 0, 0);
      if (fromList) {
        glCallList(list);
      } else {
        glPushAttrib(GL_CURRENT_BIT);
        glColor3f(0, 0, 1);
        glRecti(-32, -32, 0, 32);
        glPopAttrib();
        glRecti(0, -32, 32, 32);
      }
      EXPECT_TRUE(ShowsRect(Present(), {0, 0, 32, 64}, kBlue, kRed)) << path << (fromList ? " from a list" : "");
    }
  }
  glDeleteLists(list, 1);
}

TEST_F(LightingTest, APopRestoresTheSpotDirection) {
  // The origin lies on the default spot axis, (0, 0, -1), and is lit. The direction set after the
  // push is 90 degrees off, far outside the 10-degree cone.
  SetLight(GL_POSITION, {0, 0, 5, 1});
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 10);
  glPushAttrib(GL_LIGHTING_BIT);
  SetLight(GL_SPOT_DIRECTION, {1, 0, 0});
  EXPECT_EQ(LitColor({0, 0, 1}), Grey(10));
  glPopAttrib();
  EXPECT_EQ(LitColor({0, 0, 1}), Grey(214));
}

TEST_F(LightingTest, ManyExponentsPassThroughTheTableCache) {
  SetMaterial(GL_DIFFUSE, {0, 0, 0, 1});
  SetMaterial(GL_AMBIENT, {0, 0, 0, 1});
  SetMaterial(GL_SPECULAR, {1, 1, 1, 1});
  glMaterialf(GL_BACK, GL_SHININESS, 1);  // Held all along, and first in line for eviction.
  // Light 1 has black diffuse and specular colours by default, so it brings in a spot exponent
  // without changing the result.
  glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 7);
  glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 7);
  glEnable(GL_LIGHT1);
  for (int i = 0; i < 150; ++i) {
    // As 37 and 50 share no factor, 150 steps visit each exponent from 1 to 50 three times in
    // scattered order.
    const int shininess = i * 37 % 50 + 1;
    glMateriali(GL_FRONT, GL_SHININESS, shininess);
    // The cosine is 0.96 and the specular term stands alone. Exponent 1 gives about 245 and
    // exponent 38 about 54.
    EXPECT_NEAR(LitColor({0.28f, 0, 0.96f})[0], 255 * std::pow(0.96, shininess), 4) << shininess;
  }
}

TEST_F(LightingTest, WithoutMemoryTheOldPowerTableStays) {
  SetMaterial(GL_DIFFUSE, {0, 0, 0, 1});
  SetMaterial(GL_SPECULAR, {0.5, 0.5, 0.5, 1});
  for (int failing : {1, 2}) {  // The cache, then the table.
    machine().faults().Fail(sim::Call::kAllocation, failing);
    glMaterialf(GL_FRONT, GL_SHININESS, 100);
    EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  }
  machine().faults().Fail(sim::Call::kAllocation, 1, sim::Repeat::kFromThenOn);
  // The default exponent of 0 is still in use: 0.6 to the power 0 is 1, giving 0.04 + 0.5 and
  // level 137. Drawing must work although allocations keep failing.
  EXPECT_EQ(LitColor({0.8f, 0, 0.6f}), Grey(137));
  machine().faults().Clear();
  // The same value as in the failed calls must now take effect. 0.6 to the power 100 is
  // practically 0, which leaves the ambient 10.
  glMaterialf(GL_FRONT, GL_SHININESS, 100);
  EXPECT_EQ(LitColor({0.8f, 0, 0.6f}), Grey(10));
}

TEST_F(LightingTest, QueriesGiveEyeSpaceAndTheIntegerRanges) {
  glTranslatef(1, 2, 3);
  glRotatef(90, 0, 0, 1);
  // The position turns to (0, 2, 0) and moves to (1, 4, 3); the direction turns to (0, 3, 0),
  // neither moved nor normalised. Integer colours are scaled so that 1 << 30 reads as 0.5, while
  // positions and directions keep their plain values.
  const GLint position[] = {2, 0, 0, 1}, direction[] = {3, 0, 0}, color[] = {1 << 30, -(1 << 29), 0, 0};
  glLightiv(GL_LIGHT7, GL_POSITION, position);
  glLightiv(GL_LIGHT7, GL_SPOT_DIRECTION, direction);
  glLightiv(GL_LIGHT7, GL_AMBIENT, color);
  glLighti(GL_LIGHT7, GL_LINEAR_ATTENUATION, 6);
  for (const auto& [pname, expected] : {std::pair<GLenum, Floats>{GL_POSITION, {1, 4, 3, 1}},
                                        {GL_SPOT_DIRECTION, {0, 3, 0}},
                                        {GL_AMBIENT, {0.5, -0.25, 0, 0}},
                                        {GL_DIFFUSE, {0, 0, 0, 1}},
                                        {GL_SPOT_CUTOFF, {180}},
                                        {GL_LINEAR_ATTENUATION, {6}}}) {
    Floats values(expected.size());
    glGetLightfv(GL_LIGHT7, pname, values.data());
    EXPECT_TRUE(FloatsNear(values, expected));
  }
  std::array<GLint, 4> integers;
  glGetLightiv(GL_LIGHT0, GL_DIFFUSE, integers.data());
  EXPECT_EQ(integers[0], 2147482496);

  glMaterialiv(GL_FRONT_AND_BACK, GL_EMISSION, color);
  EXPECT_TRUE(FloatsNear(MaterialOf(GL_BACK, GL_EMISSION), {0.5, -0.25, 0, 0}));
  SetMaterial(GL_COLOR_INDEXES, {1, 2.5, 3});
  glGetMaterialiv(GL_FRONT, GL_COLOR_INDEXES, integers.data());
  // The query writes three indexes, with 2.5 rounded to 3. The fourth element still holds the
  // diffuse alpha from the query before.
  EXPECT_EQ(integers, (std::array<GLint, 4>{1, 3, 3, 2147482496}));
  glMateriali(GL_BACK, GL_INDEX_OFFSET, 9);
  EXPECT_EQ(MaterialOf(GL_BACK, GL_INDEX_OFFSET, 1), Floats{9});
}

TEST_F(LightingTest, BadArgumentsChangeNothing) {
  GLfloat out[4];
  // A scalar call with a colour name gives GL_INVALID_ENUM even between glBegin and glEnd, while a
  // valid light call there gives GL_INVALID_OPERATION: the name is judged first.
  const std::pair<std::function<void()>, GLenum> kCases[] = {
      {[] {
         SetLight(GL_AMBIENT, {1, 1, 1, 1}, GL_LIGHT0 + 8);
       },
       GL_INVALID_ENUM},
      {[] { SetLight(GL_EMISSION, {}); }, GL_INVALID_ENUM},
      {[] { glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 90.5); }, GL_INVALID_VALUE},
      {[] { glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, NAN); }, GL_INVALID_VALUE},
      {[] { glLighti(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, -1); }, GL_INVALID_VALUE},
      {[] { glBegin(GL_POINTS), glLightf(GL_LIGHT0, GL_AMBIENT, 1), glEnd(); }, GL_INVALID_ENUM},
      {[] { glBegin(GL_POINTS), SetLight(GL_DIFFUSE, {}), glEnd(); }, GL_INVALID_OPERATION},
      {[] { glLightModelf(GL_LIGHT_MODEL_AMBIENT, 1); }, GL_INVALID_ENUM},
      {[] { glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL_EXT, GL_FRONT); }, GL_INVALID_ENUM},
      {[] { glMaterialf(GL_FRONT, GL_SHININESS, 129); }, GL_INVALID_VALUE},
      {[] { glMaterialf(GL_FRONT, GL_INDEX_SHIFT, 1); }, GL_INVALID_ENUM},
      {[] { SetMaterial(GL_DIFFUSE, {}, GL_LEFT); }, GL_INVALID_ENUM},
      {[] { glColorMaterial(GL_FRONT, GL_SHININESS); }, GL_INVALID_ENUM},
      {[&] { glGetMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, out); }, GL_INVALID_ENUM},
      {[&] { glGetLightfv(GL_LIGHT0 + 8, GL_AMBIENT, out); }, GL_INVALID_ENUM},
  };
  for (const auto& [command, error] : kCases) {
    command();
    EXPECT_GL_ERROR(error);
  }
  // The default colour shows that none of the rejected calls took hold in the state it depends on.
  EXPECT_EQ(LitColor({0, 0, 1}), Grey(214));
}

}  // namespace
