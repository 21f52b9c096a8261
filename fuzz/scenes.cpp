// Runs of calls that draw, or that set up enough state to change how the driver draws.
#include <algorithm>

#include "fuzz/action.h"
#include "fuzz/call.h"
#include "fuzz/images.h"
#include "fuzz/numbers.h"

namespace fuzz {
namespace {

using enum qm::Slot;

// One of the commands whose slots run from `first` to `last`.
Slot AnyOf(Step& step, Slot first, Slot last) {
  // Both ends can come up. This leans on the order of the Slot values: a slot that is moved into
  // or out of a range changes what every such range offers.
  return static_cast<Slot>(step.Between(static_cast<int>(first), static_cast<int>(last)));
}

// Each of these with an even chance.
void IssueSome(Application& app, Step& step, std::initializer_list<Slot> slots) {
  for (const Slot slot : slots) {
    if (step.OneIn(2)) Issue(app, step, slot);
  }
}

void Enable(Application& app, Step& step, GLenum capability) { Issue(app, step, glEnable, {{"cap", capability}}); }

// One draw for each capability, in the order given, so adding one to a list shifts the meaning of
// all the bytes that follow in the step.
void EnableSome(Application& app, Step& step, std::initializer_list<GLenum> capabilities) {
  for (const GLenum capability : capabilities) {
    if (step.OneIn(2)) Enable(app, step, capability);
  }
}

// --- Drawing

Slot AnyAttribute(Step& step) {
  // All five ranges are drawn before the one pick among nine, so a call makes six draws whatever
  // comes out. With 15 bytes to a step, a primitive with varied attributes soon lives on noise.
  return step.Pick({AnyOf(step, glColor3b, glColor4usv), AnyOf(step, glNormal3b, glNormal3sv),
                    AnyOf(step, glTexCoord1d, glTexCoord4sv), AnyOf(step, glMultiTexCoord1dARB, glMultiTexCoord4fvARB),
                    AnyOf(step, glMaterialf, glMaterialiv), glMaterialfv, glEdgeFlag, glFogCoordfEXT, glArrayElement});
}

// A few are long enough to fill the driver's batch.
void Primitive(Application& app, Step& step) {
  Issue(app, step, glBegin);
  // OneIn(250) holds for a byte of 249 alone, since 250 to 255 wrap round to 0 to 5. So about one
  // primitive in 256 is a long one, and the others have 2 to 9 vertices.
  const int count = step.OneIn(250) ? step.Between(1900, 2100) : step.Between(2, 9);
  const Slot vertex =
      step.OneIn(4) ? AnyOf(step, glVertex2d, glVertex4sv) : step.Pick({glVertex2f, glVertex3f, glVertex4fv});
  // Settled once for all vertices, so that the primitive keeps one vertex format. Only the varied
  // attribute is drawn anew at each vertex, which makes the format change in the middle of the
  // batch.
  const bool colored = step.OneIn(2), textured = !step.OneIn(4), varied = step.OneIn(3);
  for (int i = 0; i < count; ++i) {
    if (colored) Issue(app, step, glColor4f);
    if (textured) Issue(app, step, glTexCoord2f);
    if (varied) Issue(app, step, AnyAttribute(step));
    Issue(app, step, vertex);
  }
  Issue(app, step, glEnd);
}

void Arrays(Application& app, Step& step) {
  // The pointer is set before its array is enabled, so that the draw at the end finds both.
  // Positions are always offered, the other arrays only by chance; what earlier steps enabled
  // stays on as well.
  const auto offer = [&](Slot pointer, GLenum array) {
    Issue(app, step, pointer);
    Issue(app, step, glEnableClientState, {{"array", array}});
  };
  offer(glVertexPointer, GL_VERTEX_ARRAY);
  if (step.OneIn(2)) offer(glColorPointer, GL_COLOR_ARRAY);
  if (step.OneIn(2)) offer(glNormalPointer, GL_NORMAL_ARRAY);
  if (step.OneIn(2)) offer(glTexCoordPointer, GL_TEXTURE_COORD_ARRAY);
  if (step.OneIn(4)) offer(glEdgeFlagPointer, GL_EDGE_FLAG_ARRAY);
  if (step.OneIn(4)) offer(glFogCoordPointerEXT, GL_FOG_COORDINATE_ARRAY_EXT);
  Issue(app, step, step.Pick({glDrawArrays, glDrawElements}));
}

void LockedArrays(Application& app, Step& step) {
  // The lock covers exactly the elements that the arrays have, the largest range that ElementRange
  // in the work rules still accepts.
  Issue(app, step, glLockArraysEXT, {{"first", 0}, {"count", app.arrayLength}});
  Arrays(app, step);
  // Up to two other steps run before each further draw, so state, pointers or even the lock may
  // change while the driver still holds what it prepared for the locked arrays.
  for (int pass = step.Between(1, 3); pass > 0; --pass) {
    PlaySteps(app, step.Below(3));
    Issue(app, step, glDrawElements, {{"type", GL_UNSIGNED_INT}});
  }
  // One time in four the lock stays on for the steps that follow.
  if (!step.OneIn(4)) Issue(app, step, glUnlockArraysEXT);
}

void Evaluator(Application& app, Step& step) {
  const bool surface = step.OneIn(2);
  const GLenum firstMap = surface ? GL_MAP2_COLOR_4 : GL_MAP1_COLOR_4;
  const GLenum vertexMap = (surface ? GL_MAP2_VERTEX_3 : GL_MAP1_VERTEX_3) + step.Below(2);
  // The map names run from COLOR_4 over index, normal and the four texture coordinates to VERTEX_3
  // and VERTEX_4. With VERTEX_3 as the vertex map the difference is 7, so the second map is one of
  // the seven before it; with VERTEX_4 it is 8 and VERTEX_3 can come up too. The vertex map itself
  // is never drawn twice.
  for (const GLenum map : {vertexMap, firstMap + step.Below(vertexMap - firstMap)}) {
    Issue(app, step, surface ? AnyOf(step, glMap2d, glMap2f) : AnyOf(step, glMap1d, glMap1f), {{"target", map}});
    Enable(app, step, map);
  }
  Issue(app, step, surface ? glMapGrid2f : glMapGrid1f);
  Issue(app, step, surface ? glEvalMesh2 : glEvalMesh1);
  Issue(app, step, glBegin);
  // The count may be 0, which leaves an empty glBegin and glEnd. Points and coordinates of one and
  // two dimensions are mixed, whichever kind of map was set up above.
  for (int i = step.Below(6); i > 0; --i)
    Issue(app, step, step.Pick({AnyOf(step, glEvalCoord1d, glEvalCoord2fv), glEvalPoint1, glEvalPoint2}));
  Issue(app, step, glEnd);
}

void Pixels(Application& app, Step& step) {
  // Listed twice, glDrawPixels gets half the turns. The raster position has to be issued before
  // the command, as that is where all three put their pixels.
  const Slot command = step.Pick({glDrawPixels, glDrawPixels, glCopyPixels, glBitmap});
  Issue(app, step, step.Pick({glRasterPos2f, glRasterPos3f}));
  Issue(app, step, command);
}

void TransferredPixels(Application& app, Step& step) {
  // The transfer state has to be in place before Pixels draws. glPixelStorei stands here twice and
  // so may be issued twice, which lets two of its parameters differ from their defaults at once.
  IssueSome(app, step, {glPixelTransferf, glPixelTransferi, glPixelZoom, glPixelStorei, glPixelStorei, glPixelMapfv});
  Pixels(app, step);
  Issue(app, step, step.Pick({glReadPixels, glReadPixels, glGetTexImage, glTexSubImage2D, glCopyTexSubImage2D}));
}

// The forms that the driver writes straight into a 16-bit buffer.
void PlainPixels(Application& app, Step& step) {
  // GL starts with dithering on, so both cases occur.
  if (step.OneIn(2)) Issue(app, step, glDisable, {{"cap", GL_DITHER}});
  EnableSome(app, step, {GL_ALPHA_TEST, GL_POLYGON_STIPPLE});
  Issue(app, step, glRasterPos2f);
  Issue(app, step, glDrawPixels, {{"type", GL_UNSIGNED_BYTE}});
  Issue(app, step, glBitmap);
}

void Outlines(Application& app, Step& step) {
  IssueSome(app, step, {glPolygonMode, glLineWidth, glPointSize, glPointParameterfvEXT, glShadeModel, glPolygonOffset});
  // The inner Pick settles on one capability before EnableSome tosses for it, so this turns on one
  // of the four at most.
  EnableSome(app, step, {step.Pick({GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_CULL_FACE, GL_POLYGON_OFFSET_LINE})});
  Primitive(app, step);
}

void Clipped(Application& app, Step& step) {
  // Planes 0 to 5 are the six that every GL has. The plane is defined before it is enabled, and
  // one time in four it stays on and clips what later steps draw.
  const GLenum plane = GL_CLIP_PLANE0 + step.Below(6);
  Issue(app, step, glClipPlane, {{"plane", plane}});
  Enable(app, step, plane);
  Primitive(app, step);
  if (!step.OneIn(4)) Issue(app, step, glDisable, {{"cap", plane}});
}

void Transformed(Application& app, Step& step) {
  Issue(app, step, glMatrixMode);
  // The list is built before IssueSome begins, so both ranges are drawn even if their commands are
  // then skipped. The matrix mode stays as it was set, so later matrix commands work on that stack
  // too.
  IssueSome(app, step, {glLoadIdentity, AnyOf(step, glFrustum, glTranslatef), AnyOf(step, glRotated, glTranslatef)});
  Primitive(app, step);
  if (step.OneIn(2)) Issue(app, step, glLoadIdentity);
}

void Region(Application& app, Step& step) {
  // Called directly because the name that it returns is needed: the read and the draw must mean
  // the same region. Up to two steps come between them and may change the window or the buffers in
  // the meantime.
  const GLuint region = ::glNewBufferRegion(step.Pick({GL_KTX_FRONT_REGION, GL_KTX_BACK_REGION}));
  Issue(app, step, glReadBufferRegion, {{"region", region}});
  PlaySteps(app, step.Below(3));
  Issue(app, step, glDrawBufferRegion, {{"region", region}});
}

// --- Textures

void UpdateTexture(Application& app, Step& step, GLenum target, GLenum format) {
  // A 1D texture takes only the 1D commands. For the others the compressed update names the format
  // that the texture was loaded with, so that after a DXT load the two agree.
  if (target == GL_TEXTURE_1D) {
    IssueSome(app, step, {glTexSubImage1D, glCopyTexSubImage1D});
  } else {
    IssueSome(app, step, {glTexSubImage2D, glCopyTexSubImage2D});
    Issue(app, step, glCompressedTexSubImage2DARB, {{"format", format}});
  }
  Issue(app, step, step.Pick({glGetTexImage, glGetTexImage, glGetCompressedTexImageARB, glColorSubTableEXT}),
        {{"target", target}});
  Primitive(app, step);
}

// Through glTexImage, glCopyTexImage or glCompressedTexImage, and complete.
void Texture(Application& app, Step& step) {
  // Five of the eight entries are glTexImage2D, so it gets five turns in eight.
  const Slot load = step.Pick({glTexImage2D, glTexImage2D, glTexImage2D, glTexImage2D, glTexImage2D, glTexImage1D,
                               glCopyTexImage2D, glCompressedTexImage2DARB});
  const GLenum target = load == glTexImage1D ? GL_TEXTURE_1D : GL_TEXTURE_2D;
  // Sides are powers of two: mostly 1 to 32, but one time in eight the width may go up to 512. A
  // 1D texture has a height of 1, as its logarithm is 0.
  const int logWidth = step.Below(step.OneIn(8) ? 10 : 6), logHeight = target == GL_TEXTURE_1D ? 0 : step.Below(6);
  // A full chain ends at 1 by 1, so it is as long as the larger logarithm; otherwise there is
  // level 0 alone.
  const int lastLevel = step.OneIn(2) ? std::max(logWidth, logHeight) : 0;
  // Compressed images can't have a border, and the test comes first so that no byte is spent on
  // the question.
  const int border = load != glCompressedTexImage2DARB && step.OneIn(6);
  const GLenum format =
      load == glCompressedTexImage2DARB ? GL_COMPRESSED_RGB_S3TC_DXT1_EXT + step.Below(4) : AnyInternalFormat(step);
  const auto loadLevel = [&](int level) {
    // Each level halves a side until it is 1. Logarithms of 5 and 2 give widths of 32, 16, 8, 4,
    // 2, 1 and heights of 4, 2, 1, 1, 1, 1. A border adds 2 to every one of them, and a negative
    // level counts as level 0.
    const auto side = [&](int log) { return (1 << std::max(log - std::max(level, 0), 0)) + 2 * border; };
    Issue(app, step, load,
          {{"target", target},
           {"level", level},
           {"internalFormat", format},
           {"width", side(logWidth)},
           {"height", side(logHeight)},
           {"border", border}});
  };

  // The unit comes first, as the binding, the images, the environment and the enabling below all
  // go to the active one.
  if (step.OneIn(3)) Issue(app, step, glActiveTextureARB);
  if (step.OneIn(2)) Issue(app, step, glBindTexture, {{"target", target}});
  // Paletted texels are indices, so a palette is loaded before the images, either the texture's
  // own or the shared one, which counts only while its capability is enabled.
  if (format >= GL_COLOR_INDEX1_EXT && format <= GL_COLOR_INDEX16_EXT) {
    const bool shared = step.OneIn(3);
    if (shared) Enable(app, step, GL_SHARED_TEXTURE_PALETTE_EXT);
    Issue(app, step, glColorTableEXT, {{"target", shared ? GL_SHARED_TEXTURE_PALETTE_EXT : target}});
  }
  for (int level = 0; level <= lastLevel; ++level) loadLevel(level);
  // A negative level keeps the full size, as `side` clamps it at 0. If lastLevel is 0, this loads
  // level 0 a second time.
  if (format >= kFirstBlockFormat && format <= kLastBlockFormat) loadLevel(-lastLevel);

  // GL's default minifying filter needs mipmaps, so a larger texture with level 0 alone would be
  // incomplete and would not be applied. A mipmap filter is therefore chosen only if the whole
  // chain was loaded.
  const GLenum filter = lastLevel > 0 ? GL_NEAREST_MIPMAP_NEAREST + step.Below(4) : GL_NEAREST + step.Below(2);
  Issue(app, step, glTexParameteri, {{"target", target}, {"pname", GL_TEXTURE_MIN_FILTER}, {"param", filter}});
  // The pname is left open here, so one of these may replace the filter that was just set.
  for (int i = step.Below(4); i > 0; --i) Issue(app, step, glTexParameterfv, {{"target", target}});
  Issue(app, step, glTexEnvi, {{"target", GL_TEXTURE_ENV}, {"pname", GL_TEXTURE_ENV_MODE}});
  Enable(app, step, target);
  Primitive(app, step);
  if (step.OneIn(2)) UpdateTexture(app, step, target, format);
}

void TwoTextures(Application& app, Step& step) {
  // Texture may switch the active unit by itself one time in three, so both loads can end up on
  // the same unit.
  for (const GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB}) {
    Issue(app, step, glActiveTextureARB, {{"texture", unit}});
    Texture(app, step);
  }
}

void Combiner(Application& app, Step& step) {
  // The combiner's settings have no effect until the mode is GL_COMBINE_ARB. The calls after it
  // may set the mode again, as their pname is open.
  Issue(app, step, glTexEnvi, {{"target", GL_TEXTURE_ENV}, {"pname", GL_TEXTURE_ENV_MODE}, {"param", GL_COMBINE_ARB}});
  for (int i = step.Between(2, 12); i > 0; --i) Issue(app, step, glTexEnvfv);
}

void GeneratedCoordinates(Application& app, Step& step) {
  // Runs over S, T, R and Q, whose names and capabilities are both numbered in this order, so one
  // offset serves for both. Each is left out one time in three.
  for (GLenum i = 0; i <= GL_Q - GL_S; ++i) {
    if (step.OneIn(3)) continue;
    Issue(app, step, glTexGenfv, {{"coord", GL_S + i}});
    Enable(app, step, GL_TEXTURE_GEN_S + i);
  }
}

// --- Other state

void Lighting(Application& app, Step& step) {
  const GLenum light = GL_LIGHT0 + step.Below(3);
  Enable(app, step, GL_LIGHTING);
  Enable(app, step, light);
  EnableSome(app, step, {GL_COLOR_MATERIAL, GL_NORMALIZE});
  for (int i = step.Below(8); i > 0; --i) Issue(app, step, glLightfv, {{"light", light}});
  IssueSome(app, step, {glLightModelfv, glLightModeli, glMaterialfv, glMaterialfv, glColorMaterial, glNormal3f});
}

void Fog(Application& app, Step& step) {
  Enable(app, step, GL_FOG);
  IssueSome(app, step, {glFogfv, glFogfv, glFogiv, glFogf});
}

void FragmentTests(Application& app, Step& step) {
  EnableSome(app, step, {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_BLEND});
  IssueSome(app, step, {glDepthFunc, glStencilFunc, glStencilOp, glAlphaFunc, glBlendFunc, glClear});
}

// The names of state lie close together.
void Queries(Application& app, Step& step) {
  // One command asks for all 64 names, so known names and unknown ones come in the same run.
  const Slot query = step.Pick({glGetBooleanv, glGetIntegerv, glGetFloatv, glGetDoublev});
  const GLenum first = AnyEnumerant(step);
  for (GLenum name = first; name < first + 64; ++name) Issue(app, step, query, {{"pname", name}});
}

// The chip cannot stipple.
void Software(Application& app, Step& step) {
  // One time in four both stipples are turned off instead, which takes the driver back from an
  // earlier turn of this scene.
  const Slot turn = step.OneIn(4) ? glDisable : glEnable;
  for (const GLenum stipple : {GL_POLYGON_STIPPLE, GL_LINE_STIPPLE}) Issue(app, step, turn, {{"cap", stipple}});
  if (step.OneIn(3)) EnableSome(app, step, {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_COLOR_LOGIC_OP});
  Primitive(app, step);
}

// --- Brackets around the steps that follow

void List(Application& app, Step& step) {
  // With just three names, lists are often replaced, and steps recorded into one may call another
  // or the list itself. The call comes after glEndList, when the new contents are in force.
  const int list = step.Between(1, 3);
  Issue(app, step, glNewList, {{"list", list}});
  PlaySteps(app, step.Between(1, 6));
  Issue(app, step, glEndList);
  Issue(app, step, glCallList, {{"list", list}});
}

void BeginEnd(Application& app, Step& step) {
  Issue(app, step, glBegin);
  // Any step may land between glBegin and glEnd, even one that starts another primitive or ends
  // this one, so the last glEnd may find nothing open.
  for (int i = step.Between(1, 4); i > 0; --i) {
    IssueSome(app, step, {glVertex3f, glVertex3f, glVertex2f});
    PlaySteps(app, 1);
  }
  Issue(app, step, glEnd);
}

void FeedbackOrSelection(Application& app, Step& step) {
  const bool select = step.OneIn(2);
  // GL refuses to enter either mode before its buffer is set, so the buffer comes first. The scene
  // ends in GL_RENDER, as otherwise later primitives would fill the buffer and not the screen.
  Issue(app, step, select ? glSelectBuffer : glFeedbackBuffer);
  Issue(app, step, glRenderMode, {{"mode", select ? GL_SELECT : GL_FEEDBACK}});
  IssueSome(app, step, {glPushName, glPassThrough});
  Primitive(app, step);
  PlaySteps(app, step.Below(5));
  Issue(app, step, glRenderMode, {{"mode", GL_RENDER}});
}

template <Slot kPush, Slot kPop>
void Saved(Application& app, Step& step) {
  // GL promises no more than 16 levels for the attribute stacks and 32 for the modelview stack; 33
  // pushes go beyond both minimums. As many pops follow, but the steps between may push or pop
  // too, so the stack needn't end where it began.
  const int depth = step.OneIn(16) ? 33 : 1;
  for (int i = 0; i < depth; ++i) Issue(app, step, kPush);
  PlaySteps(app, step.Between(1, 6));
  for (int i = 0; i < depth; ++i) Issue(app, step, kPop);
}

// The weight is the number of entries that a scene gets in the list of choices, so it counts
// against the events and the single commands as well: raising one makes all the others rarer.
constexpr Action kScenes[] = {
    {"primitive", 160, Primitive},
    {"arrays", 40, Arrays},
    {"locked arrays", 40, LockedArrays},
    {"evaluator", 20, Evaluator},
    {"outlines", 40, Outlines},
    {"clipped", 25, Clipped},
    {"transformed", 40, Transformed},
    {"pixels", 70, Pixels},
    {"transferred pixels", 70, TransferredPixels},
    {"plain pixels", 20, PlainPixels},
    {"region", 8, Region},
    {"texture", 110, Texture},
    {"two textures", 20, TwoTextures},
    {"combiner", 20, Combiner},
    {"generated coordinates", 12, GeneratedCoordinates},
    {"lighting", 30, Lighting},
    {"fog", 20, Fog},
    {"fragment tests", 40, FragmentTests},
    {"queries", 10, Queries},
    {"software", 50, Software},
    {"list", 50, List},
    {"between glBegin and glEnd", 12, BeginEnd},
    {"feedback or selection", 14, FeedbackOrSelection},
    {"saved attributes", 20, Saved<glPushAttrib, glPopAttrib>},
    {"saved client attributes", 6, Saved<glPushClientAttrib, glPopClientAttrib>},
    {"saved matrix", 6, Saved<glPushMatrix, glPopMatrix>},
};

}  // namespace

// The choices keep pointers to these actions, so the table has to last as long as the program.
std::span<const Action> Scenes() { return kScenes; }

}  // namespace fuzz
