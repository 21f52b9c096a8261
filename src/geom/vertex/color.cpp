// The glColor commands.
#include "geom/vertex/color.h"

#include "core/command.h"
#include "core/dispatch/dispatch.h"
#include "geom/kernel/kernels.h"
#include "geom/vertex/components.h"

namespace qm {
namespace {

template <class T>
Color ToColor(T red, T green, T blue) {
  return {Normalized(red), Normalized(green), Normalized(blue), 1};
}

template <class T>
Color ToColor(T red, T green, T blue, T alpha) {
  return {Normalized(red), Normalized(green), Normalized(blue), Normalized(alpha)};
}

// The hook runs after the store, so it sees the new colour in both forms. The packed setters below
// skip the hook, which is why the two sets of entries are not interchangeable.
void SetFloatColor(const Color& color) {
  GLContext& ctx = CurrentContext();
  SetCurrentColor(ctx.current, color);
  ctx.procs.colorChanged(ctx);
}

template <class... Components>
void SetConvertedColor(Components... components) {
  SetFloatColor(ToColor(components...));
}

QM_INLINE void StoreBothForms(const Color& color, uint32_t packed) {
  SetCurrentColor(CurrentContext().current, color, packed);
}

// The cheapest path: only the packed word is written, and CurrentColor rebuilds the floats from it
// on request.
QM_INLINE void SetPackedColor(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha = 255) {
  CurrentAttribs& current = CurrentContext().current;
  current.packedColor = ArgbWord(alpha, red, green, blue);
  // Without this mark CurrentColor would go on returning the float colour of an earlier call.
  current.floatColorStale = true;
  current.currentAttribDirty.Set(Attrib::kColor);
}

// The packed word cannot hold a negative channel, so the float form is stored at once with its
// sign. In the word negatives become 0 and the rest scale from 127 to 255: 64 gives 64 * 255 / 127
// = 128.
void SetPackedColor(GLbyte red, GLbyte green, GLbyte blue, GLbyte alpha = 127) {
  const auto channel = [](GLbyte c) { return static_cast<uint32_t>(Max<int>(c, 0) * 255 / 127); };
  StoreBothForms(ToColor(red, green, blue, alpha),
                 ArgbWord(channel(alpha), channel(red), channel(green), channel(blue)));
}

QM_INLINE void SetPackedColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha = 1) {
  SetCurrentColor(CurrentContext().current, {red, green, blue, alpha});
}

// Clamps with conditional moves on the bit pattern, in place of floating-point compares and branches.
uint32_t UnitToByteCmov(float value) {
  // May be out of range at this point; the moves below replace it then. A value of 0.2 gives 51
  // and passes through unchanged.
  auto byte = static_cast<uint32_t>(RoundToInt(value * 255.0f));
  // Read as signed integers, floats with the sign bit set are negative, and the positive ones keep
  // their order. So -0.5 takes the zero, and anything from the pattern of 1.0 upwards, such as
  // 2.0, takes 255. The early clobber on `byte` is needed because it may be written before the
  // last inputs are read, so it must not share a register with them.
  asm("test %[bits], %[bits]\n\t"
      "cmovs %[zero], %[byte]\n\t"
      "cmp %[one], %[bits]\n\t"
      "cmovge %[full], %[byte]"
      : [byte] "+&r"(byte)
      :
      [bits] "r"(std::bit_cast<int32_t>(value)), [zero] "r"(0), [full] "r"(255), [one] "i"(std::bit_cast<int32_t>(1.0f))
      : "cc");
  return byte;
}

// The float form keeps the values as given; clamping affects the packed word alone.
void GLAPIENTRY glColor4fPackedRint(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  StoreBothForms({red, green, blue, alpha},
                 ArgbWord(UnitToByteCmov(alpha), UnitToByteCmov(red), UnitToByteCmov(green), UnitToByteCmov(blue)));
}

void GLAPIENTRY glColor4fPackedSSE(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  StoreBothForms({red, green, blue, alpha}, PackColorSse(red, green, blue, alpha));
}

void GLAPIENTRY glColor4fPacked3DNow(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  StoreBothForms({red, green, blue, alpha}, PackColor3DNow(red, green, blue, alpha));
}

// A table other than the live one is patched without a call to the runtime.
void TellRuntimeIfLive(DispatchState& dispatch) {
  if (dispatch.immediate == &dispatch.live) CtxInstallDispatch(dispatch.live, dispatch.live);
}

}  // namespace

void VtxInstallColor4fVariant(const GLContext& ctx, DispatchTable& table) {
  const Capabilities cpu = ctx.capabilities;
  // The order is a preference: a processor with both 3DNow! and SSE gets the 3DNow! routine, and
  // one with none of the three keeps the plain packed entry.
  table.glColor4f = cpu.Has(Capability::k3DNow)  ? glColor4fPacked3DNow
                    : cpu.Has(Capability::kSse)  ? glColor4fPackedSSE
                    : cpu.Has(Capability::kCmov) ? glColor4fPackedRint
                                                 : glColor4fPacked;
}

void VtxUsePackedColorEntries(GLContext& ctx) {
  // QM_COMMAND expands to nothing, so including the command list leaves one assignment for each
  // colour command, with the suffix pasted to its name.
  DispatchTable& table = *ctx.dispatch.immediate;
#define QM_COMMAND(result, name, parameters)
#define QM_COLOR_COMMAND(result, name, parameters) table.name = name##Packed;
#include "api/commands.def"
  // Follows the list so that no assignment there can replace the processor's variant, and precedes
  // the call that hands the table to the runtime.
  VtxInstallColor4fVariant(ctx, table);
  TellRuntimeIfLive(ctx.dispatch);
}

// No processor variant is installed here, since those routines would bypass the colour-changed
// hook.
void VtxUseFloatColorEntries(GLContext& ctx) {
  DispatchTable& table = *ctx.dispatch.immediate;
#define QM_COMMAND(result, name, parameters)
#define QM_COLOR_COMMAND(result, name, parameters) table.name = name##Float;
#include "api/commands.def"
  TellRuntimeIfLive(ctx.dispatch);
}

// glColor3<t>, glColor4<t> and their vector forms, with `variant` appended to each name.
#define QM_COLOR_ENTRIES(t, T, variant, Set)                                     \
  void GLAPIENTRY glColor3##t##variant(T r, T g, T b) { Set(r, g, b); }          \
  void GLAPIENTRY glColor4##t##variant(T r, T g, T b, T a) { Set(r, g, b, a); }  \
  void GLAPIENTRY glColor3##t##v##variant(const T* c) { Set(c[0], c[1], c[2]); } \
  void GLAPIENTRY glColor4##t##v##variant(const T* c) { Set(c[0], c[1], c[2], c[3]); }

// Types with a SetPackedColor overload get a packed and a float entry. The remaining types have
// one entry without a suffix, which runs the hook in either mode.
QM_COLOR_ENTRIES(b, GLbyte, Packed, SetPackedColor)
QM_COLOR_ENTRIES(ub, GLubyte, Packed, SetPackedColor)
QM_COLOR_ENTRIES(f, GLfloat, Packed, SetPackedColor)
QM_COLOR_ENTRIES(b, GLbyte, Float, SetConvertedColor)
QM_COLOR_ENTRIES(ub, GLubyte, Float, SetConvertedColor)
QM_COLOR_ENTRIES(f, GLfloat, Float, SetConvertedColor)
QM_COLOR_ENTRIES(s, GLshort, , SetConvertedColor)
QM_COLOR_ENTRIES(us, GLushort, , SetConvertedColor)
QM_COLOR_ENTRIES(i, GLint, , SetConvertedColor)
QM_COLOR_ENTRIES(ui, GLuint, , SetConvertedColor)
QM_COLOR_ENTRIES(d, GLdouble, , SetConvertedColor)

}  // namespace qm
