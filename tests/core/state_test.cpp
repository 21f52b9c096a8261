// State commands, their errors, and the general queries.
#include <algorithm>

#include "tests/core/state_cases.h"
#include "tests/support/images.h"
#include "tests/support/textures.h"

using StateTest = GlTest;

TEST_F(StateTest, EveryChangeReadsBack) {
  Open({.untouched = true});
  // A full pass over the initial values comes first, because the second pass alters the context as
  // it goes.
  for (const StateCase& state : StateCases())
    EXPECT_EQ(GetDoubles(state.pname), state.before) << std::hex << state.pname;
  for (const StateCase& state : StateCases()) {
    state.change();
    EXPECT_EQ(GetDoubles(state.pname), state.after) << std::hex << state.pname;
    EXPECT_GL_ERROR(GL_NO_ERROR) << std::hex << state.pname;
  }
}

TEST_F(StateTest, EveryKnownNameAnswersInAllFourTypes) {
  Open();
  int known = 0;
  // Walks every value below 0x8700, known or not. GetDoubles decides which it is, and the error
  // must agree: GL_INVALID_ENUM exactly when nothing was written.
  for (GLenum pname = 0; pname < 0x8700; ++pname) {
    const std::vector<double> doubles = GetDoubles(pname);
    EXPECT_GL_ERROR(doubles.empty() ? GL_INVALID_ENUM : GL_NO_ERROR) << std::hex << pname;
    if (doubles.empty()) continue;
    ++known;
    // Sized by what the double query wrote, so the other three types must not write more values
    // than that.
    std::vector<GLfloat> floats(doubles.size());
    std::vector<GLint> integers(doubles.size());
    std::vector<GLboolean> booleans(doubles.size());
    glGetFloatv(pname, floats.data());
    glGetIntegerv(pname, integers.data());
    glGetBooleanv(pname, booleans.data());
    for (size_t i = 0; i < doubles.size(); ++i) {
      EXPECT_EQ(floats[i], static_cast<float>(doubles[i])) << std::hex << pname;
      EXPECT_EQ(booleans[i], doubles[i] != 0) << std::hex << pname;
      // Checked in one direction only: zero must stay zero, but a fraction such as 0.25 may well
      // round to the integer 0.
      EXPECT_TRUE(doubles[i] != 0 || integers[i] == 0) << std::hex << pname;
    }
  }
  // Pins the number of names that answer, so a query that is added or lost has to be accounted for
  // here.
  EXPECT_EQ(known, 266);
}

TEST_F(StateTest, IntegerQueriesScaleColoursAndRoundTheRest) {
  Open();
  glClearColor(1, 0.5f, 0, 2);
  std::array<GLint, 4> color;
  glGetIntegerv(GL_COLOR_CLEAR_VALUE, color.data());
  // Full intensity gives 2147482496, a little below INT32_MAX, and 0.5 gives exactly half of that.
  // The alpha of 2 was clamped to 1 when it was set.
  EXPECT_EQ(color, (std::array{2147482496, 1073741248, 0, 2147482496}));
  // Other values are rounded to the nearest integer, with halves going away from zero, and one too
  // large for the type becomes INT32_MAX.
  for (const auto& [value, rounded] : {std::pair{2.5f, 3}, {-2.5f, -3}, {0.4f, 0}, {1e30f, INT32_MAX}}) {
    glFogf(GL_FOG_START, value);
    EXPECT_EQ(GetInteger(GL_FOG_START), rounded);
  }
}

TEST_F(StateTest, IntegerColoursMapTheirRangeToOneAndClamp) {
  const GLint color[] = {1 << 30, INT32_MAX, -7, 1 << 29};
  // The integers are divided by about 2^31: 2^30 gives 0.5 and 2^29 gives 0.25, while the negative
  // one is clamped to 0.
  const std::vector<double> expected = {0.5, 1, 0, 0.25};
  for (int bits : {16, 32}) {
    Open({.bits = bits});
    glFogiv(GL_FOG_COLOR, color);
    EXPECT_EQ(GetDoubles(GL_FOG_COLOR), expected) << bits;
    glTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
    std::vector<GLfloat> env(4);
    // The environment colour is not among the glGet names, so it needs its own query.
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, env.data());
    EXPECT_EQ(std::vector<double>(env.begin(), env.end()), expected) << bits;
  }
}

TEST_F(StateTest, BadArgumentsRecordTheirErrorAndChangeNothing) {
  // Without a back buffer, the glDrawBuffer(GL_BACK) row below names a legal value that this
  // window cannot honour, which is GL_INVALID_OPERATION and not GL_INVALID_ENUM.
  Open({.format = {.doubleBuffer = false}});
  const auto allState = [] {
    std::vector<std::vector<double>> values;
    for (const StateCase& state : StateCases()) values.push_back(GetDoubles(state.pname));
    return values;
  };
  // Taken after Open and compared as a whole at the end, so a rejected command that still stored
  // part of its arguments is caught.
  const auto before = allState();
  const std::pair<GLenum, void (*)()> cases[] = {
      {GL_INVALID_ENUM, [] { glAlphaFunc(GL_KEEP, 1); }},
      {GL_INVALID_ENUM, [] { glBlendFunc(GL_SRC_COLOR, GL_ZERO); }},
      {GL_INVALID_ENUM, [] { glBlendFunc(GL_ZERO, GL_SRC_ALPHA_SATURATE); }},
      {GL_INVALID_ENUM, [] { glStencilOp(GL_KEEP, GL_INCR, GL_LESS); }},
      {GL_INVALID_ENUM, [] { glPolygonMode(GL_LEFT, GL_LINE); }},
      {GL_INVALID_ENUM, [] { glFogf(GL_FOG_COLOR, 1); }},
      {GL_INVALID_ENUM, [] { glFogi(GL_FOG_MODE, GL_NEAREST); }},
      {GL_INVALID_ENUM, [] { glHint(GL_FOG_HINT, GL_FRONT); }},
      {GL_INVALID_ENUM, [] { glEnable(GL_FOG_COORDINATE_ARRAY_EXT); }},
      {GL_INVALID_ENUM, [] { glEnable(GL_LIGHT7 + 1); }},
      {GL_INVALID_ENUM, [] { glDrawBuffer(GL_AUX3 + 1); }},
      {GL_INVALID_ENUM, [] { glPointParameterfEXT(GL_DISTANCE_ATTENUATION_EXT, 1); }},
      {GL_INVALID_ENUM, [] { glGetString(GL_EXTENSIONS + 1); }},
      {GL_INVALID_VALUE, [] { glFogf(GL_FOG_DENSITY, -1); }},
      {GL_INVALID_VALUE, [] { glLineWidth(0); }},
      {GL_INVALID_VALUE, [] { glPointSize(__builtin_nanf("")); }},
      {GL_INVALID_VALUE, [] { glClear(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT); }},
      {GL_INVALID_OPERATION, [] { glDrawBuffer(GL_BACK); }},
      {GL_INVALID_OPERATION, [] { glDrawBuffer(GL_AUX0); }},
      {GL_INVALID_OPERATION, [] { glAccum(GL_RETURN, 1); }},
      {GL_INVALID_OPERATION, [] { glRenderMode(GL_FEEDBACK); }},
      {GL_STACK_UNDERFLOW, glPopAttrib},
      {GL_STACK_UNDERFLOW, glPopClientAttrib},
  };
  for (int row = 0; const auto& [error, command] : cases) {
    command();
    // The check also clears the error, without which the first row's error would hide those of the
    // rows after it.
    EXPECT_GL_ERROR(error) << "row " << row++;
  }
  EXPECT_EQ(allState(), before);
}

TEST_F(StateTest, StateCannotChangeBetweenBeginAndEnd) {
  Open({.untouched = true});
  for (const StateCase& state : StateCases()) {
    // Current values such as the colour and the normal may be set between glBegin and glEnd, so
    // that group is left out.
    if (state.group == GL_CURRENT_BIT) continue;
    glBegin(GL_POINTS);
    state.change();
    glEnd();
    EXPECT_GL_ERROR(GL_INVALID_OPERATION) << std::hex << state.pname;
    // Read after glEnd, since queries are not allowed inside the pair either.
    EXPECT_EQ(GetDoubles(state.pname), state.before) << std::hex << state.pname;
  }
}

TEST_F(StateTest, OnlyTheFirstErrorIsKept) {
  Open();
  glEnable(0x1234);
  // Would be GL_INVALID_VALUE, but the error of the line above is still pending and wins.
  glLineWidth(0);
  glBegin(GL_POINTS);
  // Inside the pair glGetError returns 0 and leaves the pending error in place; it is reported
  // after glEnd.
  EXPECT_GL_ERROR(GL_NO_ERROR);
  glEnd();
  EXPECT_GL_ERROR(GL_INVALID_ENUM);
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

TEST_F(StateTest, StringsNameTheDriverAndItsExtensions) {
  Open();
  const auto text = [](GLenum name) { return std::string(reinterpret_cast<const char*>(glGetString(name))); };
  EXPECT_EQ(text(GL_VENDOR), "Korvane Graphics, Incorporated");
  EXPECT_EQ(text(GL_RENDERER), "Quillmarsh");
  EXPECT_EQ(text(GL_VERSION), "1.1 2.60.112");
  // Counts the separators, so the number changes along with the list of extensions.
  EXPECT_EQ(std::ranges::count(text(GL_EXTENSIONS), ' '), 24);

  void* entry = wglGetProcAddress("glMultiTexCoord2fARB");
  EXPECT_NE(entry, nullptr);
  // The SGIS spellings, long and short, are aliases that lead to the same entry as the ARB one.
  EXPECT_EQ(wglGetProcAddress("glMultiTexCoord2fSGIS"), entry);
  EXPECT_EQ(wglGetProcAddress("glMTexCoord2fSGIS"), entry);
  // Names must match exactly: a different case, the short SGIS prefix with an ARB suffix and a
  // missing type are refused, and so is a core function such as glBegin.
  for (const char* unknown : {"glBegin", "glmultitexcoord2farb", "glMTexCoord2fARB", "glMTexCoordSGIS", ""}) {
    EXPECT_EQ(wglGetProcAddress(unknown), nullptr) << unknown;
  }
}

using AttribStackTest = GlTest;

TEST_F(AttribStackTest, EachGroupRestoresItsOwnStateAndNoOther) {
  Open({.untouched = true});
  // The group bits are consecutive powers of two, so the shift visits each of them once.
  for (GLbitfield group = GL_CURRENT_BIT; group <= GL_SCISSOR_BIT; group <<= 1) {
    // The outer push saves everything, so that the pop at the end of the round gives the next
    // group the initial state again. The inner push is the one under test.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushAttrib(group);
    for (const StateCase& state : StateCases()) state.change();
    glPopAttrib();
    for (const StateCase& state : StateCases()) {
      // Used as a probe: it raises an error for any name that is not a switch, and the glGetError
      // below both reads and clears that error.
      glIsEnabled(state.pname);
      const bool isSwitch = glGetError() == GL_NO_ERROR;
      // GL_ENABLE_BIT saves the switches of all groups, so a switch comes back with its own group
      // or with that one.
      const bool restored = state.group == group || (isSwitch && group == GL_ENABLE_BIT);
      EXPECT_EQ(GetDoubles(state.pname), restored ? state.before : state.after)
          << std::hex << state.pname << " " << group;
    }
    glPopAttrib();
  }
}

TEST_F(AttribStackTest, PoppedStateReachesTheNextDrawing) {
  // Each row spoils the drawing of a red square through state that its group saves. The fog row,
  // for example, puts the end of the fog at -1, in front of everything, so the square takes the
  // fog colour.
  const std::pair<GLbitfield, void (*)()> spoilers[] = {
      {GL_COLOR_BUFFER_BIT, [] { glColorMask(0, 0, 0, 0); }},
      {GL_COLOR_BUFFER_BIT, [] { glDrawBuffer(GL_NONE); }},
      {GL_TRANSFORM_BIT,
       [] {
         // With the plane 0, 0, 0, -1 the distance is -w, negative for every vertex here, so
         // nothing is left to draw. This group restores both the equation and the switch.
         glClipPlane(GL_CLIP_PLANE0, Values({0.0, 0.0, 0.0, -1.0})), glEnable(GL_CLIP_PLANE0);
       }},
      {GL_ENABLE_BIT,
       [] {
         // GL_ENABLE_BIT brings back only the switch. The equation stays changed, which does no
         // harm once the plane is off.
         glEnable(GL_CLIP_PLANE0), glClipPlane(GL_CLIP_PLANE0, Values({0.0, 0.0, 0.0, -1.0}));
       }},
      {GL_STENCIL_BUFFER_BIT, [] { glEnable(GL_STENCIL_TEST), glStencilFunc(GL_NEVER, 0, 0); }},
      {GL_FOG_BIT,
       [] { glEnable(GL_FOG), glFogi(GL_FOG_MODE, GL_LINEAR), glFogf(GL_FOG_START, -2), glFogf(GL_FOG_END, -1); }},
      {GL_POLYGON_BIT, [] { glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); }},
      {GL_LIGHTING_BIT, [] { glEnable(GL_LIGHTING); }},
      {GL_VIEWPORT_BIT, [] { glViewport(0, 0, 1, 1); }},
      {GL_SCISSOR_BIT, [] { glEnable(GL_SCISSOR_TEST), glScissor(0, 0, 1, 1); }},
      {GL_POLYGON_STIPPLE_BIT,
       [] { glEnable(GL_POLYGON_STIPPLE), glPolygonStipple(std::array<GLubyte, 128>{}.data()); }},
  };
  for (Path path : kPaths) {
    Open({.path = path});
    SetColor(kRed);
    for (const auto& [group, spoil] : spoilers) {
      ClearTo(kBlack);
      glPushAttrib(group);
      spoil();
      glRecti(8, 8, 24, 24);
      glPopAttrib();
      // Shows that the spoiler really took effect; otherwise the red square after the pop would
      // prove nothing.
      EXPECT_NE(ReadBack().At(16, 16), kRed) << path << " " << std::hex << group;
      glRecti(8, 8, 24, 24);
      EXPECT_EQ(ReadBack().At(16, 16), kRed) << path << " " << std::hex << group;
    }
  }
}

TEST_F(AttribStackTest, ColourMaterialFollowsThePoppedSwitch) {
  Open();
  const auto diffuseRed = [] {
    GLfloat diffuse[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    return diffuse[0];
  };
  glColor3f(0.25f, 0, 0);
  glEnable(GL_COLOR_MATERIAL);
  // The tolerance is about one step of 1/255.
  EXPECT_NEAR(diffuseRed(), 0.25f, 0.004f);
  glPushAttrib(GL_LIGHTING_BIT);
  glDisable(GL_COLOR_MATERIAL);
  glPopAttrib();
  // The pop turned the switch back on, so this colour must reach the material again although the
  // last explicit command was glDisable.
  glColor3f(0.5f, 0, 0);
  // Exact this time: 0.5 is not a multiple of 1/255, so a colour rounded to eight bits would fail.
  EXPECT_EQ(diffuseRed(), 0.5f);
}

TEST_F(AttribStackTest, BothStacksHoldSixteenAndSurviveAFailedAllocation) {
  Open();
  for (const auto& [push, depth] :
       {std::pair{&glPushAttrib, GL_ATTRIB_STACK_DEPTH}, {&glPushClientAttrib, GL_CLIENT_ATTRIB_STACK_DEPTH}}) {
    // The first push fails for lack of memory. It must not use up a level, so sixteen more still
    // fit and only the one after them overflows.
    machine().faults().Fail(sim::Call::kAllocation);
    push(~0u);
    EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
    for (int i = 0; i < 16; ++i) push(~0u);
    EXPECT_GL_ERROR(GL_NO_ERROR);
    push(~0u);
    EXPECT_GL_ERROR(GL_STACK_OVERFLOW);
    EXPECT_EQ(GetInteger(depth), 16);
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glEnable(GL_NORMAL_ARRAY);
  // One pop undoes the changes made on top of a full stack: the alignment returns to its default
  // of 4 and the array is off again.
  glPopClientAttrib();
  EXPECT_EQ(GetInteger(GL_PACK_ALIGNMENT), 4);
  EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
}

TEST_F(AttribStackTest, APopLeavesWhatOtherGroupsChangedInForce) {
  for (Path path : kPaths) {
    Open({.path = path});
    SetColor(kWhite);
    glPushAttrib(GL_LIGHTING_BIT);
    // Set up between push and pop, but outside the lighting group, so the pop must leave the
    // texture in use. The white colour lets its green through unchanged.
    UseTexture();
    LoadImage2D(GL_RGBA8, 4, 4, Solid(kGreen));
    glPopAttrib();
    DrawTexture({0, 0, 64, 64});
    EXPECT_EQ(ReadBack().At(32, 32), kGreen) << path;
  }
}

TEST_F(AttribStackTest, PoppedArraysReachALockedRange) {
  // Two quads side by side; the red colours are given, the green ones are pushed away.
  const GLint quads[] = {0, 0, 32, 0, 32, 64, 0, 64, 32, 0, 64, 0, 64, 64, 32, 64};
  const GLuint left[] = {0, 1, 2, 3}, right[] = {4, 5, 6, 7};
  GLfloat red[24] = {}, green[24] = {};
  // Three floats to a vertex: element 3i is the red of vertex i and 3i + 1 its green.
  for (int i = 0; i < 8; ++i) red[3 * i] = green[3 * i + 1] = 1;
  for (Path path : kPaths) {
    Open({.path = path});
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_INT, 0, quads);
    glColorPointer(3, GL_FLOAT, 0, red);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glColorPointer(3, GL_FLOAT, 0, green);
    // Locked while the green pointer is in force. The pop below then swaps the colour array under
    // the lock, and the second draw must pick up the red one.
    glLockArraysEXT(0, 8);
    glDrawElements(GL_QUADS, 4, GL_UNSIGNED_INT, left);
    glPopClientAttrib();
    glDrawElements(GL_QUADS, 4, GL_UNSIGNED_INT, right);
    glUnlockArraysEXT();
    const sim::Image picture = ReadBack();
    // The left quad covers x from 0 to 32 and was drawn before the pop, the right one from 32 to
    // 64 after it.
    EXPECT_EQ(picture.At(16, 32), kGreen) << path;
    EXPECT_EQ(picture.At(48, 32), kRed) << path;
  }
}
