// The four general queries, and the strings.
#include "core/command.h"
#include "core/query/convert.h"
#include "core/query/state_table.h"
#include "core/state/switches.h"

namespace qm {
namespace {

constexpr const char* kStrings[] = {
    "Korvane Graphics, Incorporated",  // GL_VENDOR
    "Quillmarsh",                      // GL_RENDERER
    "1.1 2.60.112",                    // GL_VERSION
    "GL_ARB_multitexture GL_ARB_texture_compression GL_EXT_texture_compression_s3tc GL_ARB_texture_env_combine "
    "GL_EXT_texture_env_combine GL_ARB_texture_env_add GL_EXT_abgr GL_EXT_bgra GL_EXT_clip_volume_hint "
    "GL_EXT_compiled_vertex_array GL_EXT_fog_coord GL_EXT_packed_pixels GL_EXT_point_parameters "
    "GL_EXT_paletted_texture GL_EXT_separate_specular_color GL_EXT_shared_texture_palette GL_EXT_stencil_wrap "
    "GL_EXT_texture_env_add GL_EXT_texture_lod_bias GL_EXT_vertex_array GL_KTX_buffer_region GL_KORVANE_s3tc "
    "GL_SGIS_multitexture GL_WIN_swap_hint ",
};

template <class Out>
void GetConvertValues(const StateValues& state, Out* out) {
  switch (state.form) {
    case StateValues::Form::kPlain: return QueryPlain(state.floats, state.count, out);
    case StateValues::Form::kNormalized: return QueryNormalized(state.floats, state.count, out);
    case StateValues::Form::kInteger:
      for (unsigned i = 0; i < state.count; ++i) out[i] = QueryInteger<Out>(state.integers[i]);
  }
}

template <class Out>
void GetStateValues(GLenum pname, Out* out) {
  const GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (const StateReader read = FindStateReader(pname)) return GetConvertValues(read(ctx), out);
  const std::optional<bool> enabled = CapabilityValue(ctx, pname);
  if (!enabled) return StateSetError(GL_INVALID_ENUM);
  *out = QueryInteger<Out>(*enabled);
}

}  // namespace

void GLAPIENTRY glGetBooleanv(GLenum pname, GLboolean* params) { GetStateValues(pname, params); }
void GLAPIENTRY glGetIntegerv(GLenum pname, GLint* params) { GetStateValues(pname, params); }
void GLAPIENTRY glGetFloatv(GLenum pname, GLfloat* params) { GetStateValues(pname, params); }
void GLAPIENTRY glGetDoublev(GLenum pname, GLdouble* params) { GetStateValues(pname, params); }

const GLubyte* GLAPIENTRY glGetString(GLenum name) {
  if (InsideBeginEnd(CurrentContext())) return Refuse(GL_INVALID_OPERATION, nullptr);
  if (!IsInRange(name, GL_VENDOR, GL_EXTENSIONS)) return Refuse(GL_INVALID_ENUM, nullptr);
  return reinterpret_cast<const GLubyte*>(kStrings[name - GL_VENDOR]);
}

}  // namespace qm
