// The compile table follows from the list of commands. A command either runs at once, or has fixed arguments and takes
// the ListCompile template, or is given an entry of its own below. A command that is none of these does not compile.
#include "dlist/compile_table.h"

#include <algorithm>
#include <string_view>

#include "core/dispatch/immediate_tables.h"
#include "core/state/fog.h"
#include "core/state/lighting.h"
#include "core/state/switches.h"
#include "core/texture/texture.h"
#include "dlist/compile_entries.h"
#include "dlist/compile_templates.h"
#include "geom/array/arrays.h"

namespace qm {
namespace {

using Name = std::string_view;

constexpr bool StartsWithAny(Name command, std::initializer_list<Name> prefixes) {
  return std::ranges::any_of(prefixes, [command](Name prefix) { return command.starts_with(prefix); });
}

// Queries, client state, and commands that manage names and modes are never part of a list.
constexpr bool RunsAtOnce(Name command) {
  // The suffixes catch commands that share no prefix: glVertexPointer by "Pointer",
  // glEnableClientState and glDisableClientState by "ClientState", glPushClientAttrib by
  // "ClientAttrib".
  return command.ends_with("Pointer") || command.ends_with("PointerEXT") || command.ends_with("ClientState") ||
         command.ends_with("ClientAttrib") ||
         StartsWithAny(command, {"glGet",
                                 "glIs",
                                 "glGen",
                                 "glDelete",
                                 "glNew",
                                 "glEndList",
                                 "glFeedbackBuffer",
                                 "glSelectBuffer",
                                 "glRenderMode",
                                 "glFinish",
                                 "glFlush",
                                 "glPixelStore",
                                 "glReadPixels",
                                 "glInterleavedArrays",
                                 "glAreTexturesResident",
                                 "glLockArrays",
                                 "glUnlockArrays",
                                 "glAddSwapHintRect",
                                 "glBufferRegionEnabled",
                                 "glClientActiveTexture",
                                 "glPointParameter"});
}

// Each command adds 1 if it runs at once and 0 if not, so the sum is their number. A new command
// that a prefix or suffix catches by accident changes the sum and stops the build; one that is
// meant to run at once needs the number raised.
static_assert(79 == 0
#define QM_COMMAND(result, name, parameters) +std::bool_constant<RunsAtOnce(#name)>::value
#include "api/commands.def"
);

// The length of a command's array arguments, where its name tells; otherwise 0.
constexpr unsigned FixedElements(Name command) {
  // The names of the matrix commands carry no digit, so the rule at the end would give 0 for them.
  if (StartsWithAny(command, {"glLoadMatrix", "glMultMatrix"})) return 16;
  if (command == "glClipPlane") return 4;
  // glRectfv takes two arrays, and the length holds for each of them. For glRectf the 2 has no
  // effect, because Kept ignores the length for an argument that is a number.
  if (command.starts_with("glRect")) return 2;
  // This also matches names such as glIndexMask and glIndexPointer. The first takes no array, so
  // its length is unused, and the second runs at once, which UsualEntry tests first.
  if (StartsWithAny(command, {"glIndex", "glEdgeFlag", "glFogCoord"})) return 1;
  const size_t digit = command.find_first_of("1234");
  // The first digit is the length: glVertex3fv gives 3 and glMultiTexCoord2fvARB gives 2.
  // glVertex3f gives 0, having no array, and so does glLightfv, whose length depends on the
  // parameter name.
  return digit != Name::npos && (command.ends_with("v") || command.ends_with("vARB")) ? command[digit] - '0' : 0;
}

// Stays false for a type that is not a pointer to a GL function. For a command without arguments
// the fold below is over nothing, which also gives false.
template <class Entry>
constexpr bool kTakesArray = false;
template <class Result, class... Args>
constexpr bool kTakesArray<Result(GLAPIENTRY*)(Args...)> = (std::is_pointer_v<Args> || ...);

// Null for a command that needs an entry of its own.
template <auto kEntry, bool kAtOnce, unsigned kElements>
constexpr EntryType<kEntry> UsualEntry() {
  // This case goes first, so that a command that runs at once gets its immediate entry whatever
  // its arguments are, and is never recorded.
  if constexpr (kAtOnce) {
    return kPackedImmediateTable.*kEntry;
  } else if constexpr (kElements > 0 || !kTakesArray<EntryType<kEntry>>) {
    // ListCompile is defined only for commands that return void, so a command with a result that
    // does not run at once fails to compile here.
    return ListCompile<kEntry, kElements>::Call;
  } else {
    // An array of unknown length cannot be copied by the template. The null has to be replaced by
    // one of the two functions below, or the assertion at the end of the file fails.
    return nullptr;
  }
}

// The primitive modes run from 0 to GL_POLYGON, which is 9, and GLenum is unsigned, so one
// comparison checks the range. Mode 10 leaves an error record instead of a glBegin.
void GLAPIENTRY ListCompileBegin(GLenum mode) {
  mode <= GL_POLYGON ? ListCompile<&DispatchTable::glBegin>::Call(mode) : ListRecordError(GL_INVALID_ENUM);
}

// The client arrays that glEnable accepts are client state all the same.
void GLAPIENTRY ListCompileEnable(GLenum cap) {
  // An array capability takes effect at once and leaves no record, even under GL_COMPILE. Any
  // other value is recorded unchecked.
  IsArrayCapability(cap) ? glEnableClientState(cap) : ListCompile<&DispatchTable::glEnable>::Call(cap);
}

// Has to divide the capabilities by the same test as ListCompileEnable, or an array could be
// enabled at once and disabled only when the list runs.
void GLAPIENTRY ListCompileDisable(GLenum cap) {
  IsArrayCapability(cap) ? glDisableClientState(cap) : ListCompile<&DispatchTable::glDisable>::Call(cap);
}

// There are no compressed textures of one or three dimensions.
template <class... Args>
void GLAPIENTRY ListCompileUnsupported(Args...) {
  // The arguments are not looked at, so no client pointer is read. The error is raised each time
  // the list runs.
  ListRecordError(GL_INVALID_OPERATION);
}

// Fills the vector and the scalar slot of one command family. The scalar slot is passed by
// reference because its type differs from the vector's. Leading is empty when the parameter name
// comes first, and GLenum when a light, target or coordinate comes before it.
template <auto kVectorEntry, int (&ParamCount)(GLenum), class T, class... Leading>
constexpr void SetParameterEntries(DispatchTable& table, auto& scalarEntry) {
  using Family = ListCompileParameter<kVectorEntry, ParamCount, T, Leading...>;
  table.*kVectorEntry = Family::Vector;
  scalarEntry = Family::Scalar;
}

constexpr void SetParameterEntries(DispatchTable& table) {
  using Table = DispatchTable;
  // Only the vector forms are set here. glFogf and glFogi take no array, so they keep the plain
  // entry from UsualEntry, and their parameter name is not checked until playback.
  table.glFogfv = ListCompileParameter<&Table::glFogfv, ParamCountFog, GLfloat>::Vector;
  table.glFogiv = ListCompileParameter<&Table::glFogiv, ParamCountFog, GLint>::Vector;
  SetParameterEntries<&Table::glLightModelfv, ParamCountLightModel, GLfloat>(table, table.glLightModelf);
  SetParameterEntries<&Table::glLightModeliv, ParamCountLightModel, GLint>(table, table.glLightModeli);
  // A call of glLightf with a name that takes one value is recorded as glLightfv with an array of
  // that value; a name with more values, or an unknown one, leaves an error record.
  SetParameterEntries<&Table::glLightfv, ParamCountLight, GLfloat, GLenum>(table, table.glLightf);
  SetParameterEntries<&Table::glLightiv, ParamCountLight, GLint, GLenum>(table, table.glLighti);
  SetParameterEntries<&Table::glTexParameterfv, ParamCountTexParameter, GLfloat, GLenum>(table, table.glTexParameterf);
  SetParameterEntries<&Table::glTexParameteriv, ParamCountTexParameter, GLint, GLenum>(table, table.glTexParameteri);
  SetParameterEntries<&Table::glTexEnvfv, ParamCountTexEnv, GLfloat, GLenum>(table, table.glTexEnvf);
  SetParameterEntries<&Table::glTexEnviv, ParamCountTexEnv, GLint, GLenum>(table, table.glTexEnvi);
  SetParameterEntries<&Table::glTexGendv, ParamCountTexGen, GLdouble, GLenum>(table, table.glTexGend);
  SetParameterEntries<&Table::glTexGenfv, ParamCountTexGen, GLfloat, GLenum>(table, table.glTexGenf);
  SetParameterEntries<&Table::glTexGeniv, ParamCountTexGen, GLint, GLenum>(table, table.glTexGeni);
}

// Has to run after the table is filled by UsualEntry, since it replaces entries as well as nulls.
// A command without arrays, such as glBegin or glDrawArrays, already has a usual entry, so if its
// line were missing here the assertion at the end would not notice.
constexpr void SetOwnEntries(DispatchTable& table) {
  table.glBegin = ListCompileBegin;
  table.glEnable = ListCompileEnable;
  table.glDisable = ListCompileDisable;
  table.glCallList = ListCompileCallList;
  table.glCallLists = ListCompileCallLists;
  table.glBitmap = ListCompileBitmap;
  table.glPolygonStipple = ListCompilePolygonStipple;
  table.glDrawPixels = ListCompileDrawPixels;
  table.glMap1f = ListCompileMap1f;
  table.glMap1d = ListCompileMap1d;
  table.glMap2f = ListCompileMap2f;
  table.glMap2d = ListCompileMap2d;
  table.glPixelMapfv = ListCompilePixelMapfv;
  table.glPixelMapuiv = ListCompilePixelMapuiv;
  table.glPixelMapusv = ListCompilePixelMapusv;
  table.glPrioritizeTextures = ListCompilePrioritizeTextures;
  table.glTexImage1D = ListCompileTexImage1D;
  table.glTexImage2D = ListCompileTexImage2D;
  table.glTexSubImage1D = ListCompileTexSubImage1D;
  table.glTexSubImage2D = ListCompileTexSubImage2D;
  table.glColorTableEXT = ListCompileColorTableEXT;
  table.glColorSubTableEXT = ListCompileColorSubTableEXT;
  table.glCompressedTexImage2DARB = ListCompileCompressedTexImage2DARB;
  table.glCompressedTexSubImage2DARB = ListCompileCompressedTexSubImage2DARB;
  table.glMaterialf = ListCompileMaterialf;
  table.glMaterialfv = ListCompileMaterialfv;
  table.glMateriali = ListCompileMateriali;
  table.glMaterialiv = ListCompileMaterialiv;
  table.glDrawElements = ListCompileDrawElements;
  table.glArrayElement = table.glArrayElementEXT = ListCompileArrayElement;
  table.glDrawArrays = table.glDrawArraysEXT = ListCompileDrawArrays;
  // The type of each slot picks the parameter types, so one template serves all four signatures.
  table.glCompressedTexImage1DARB = ListCompileUnsupported;
  table.glCompressedTexImage3DARB = ListCompileUnsupported;
  table.glCompressedTexSubImage1DARB = ListCompileUnsupported;
  table.glCompressedTexSubImage3DARB = ListCompileUnsupported;
}

// Built entirely at compile time, which lets the assertions below examine every slot. The
// designated initializers require commands.def to name the commands in the order of the table's
// members.
constexpr DispatchTable kCompileTable = [] {
  DispatchTable table{
#define QM_COMMAND(result, name, parameters) \
  .name = UsualEntry<&DispatchTable::name, RunsAtOnce(#name), FixedElements(#name)>(),
#include "api/commands.def"
  };
  SetParameterEntries(table);
  SetOwnEntries(table);
  return table;
}();

// Whether a pointer is null is told by the template argument, since the sanitizers do not let a constant expression
// ask.
template <auto kPointer>
constexpr bool kIsSet = !std::is_same_v<std::integral_constant<decltype(kPointer), kPointer>,
                                        std::integral_constant<decltype(kPointer), nullptr>>;

// One assertion for each command, so the message names the one that was left without an entry.
#define QM_COMMAND(result, name, parameters) static_assert(kIsSet<kCompileTable.name>, #name " has no compile entry");
#include "api/commands.def"

}  // namespace

const DispatchTable& ListCompileDispatchTable() { return kCompileTable; }

}  // namespace qm
