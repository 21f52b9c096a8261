/*
 * Answers three questions from two tables. FindSettingNames goes by the command's name and gives
 * the rule that draws its `pname`; once the call has one, SettingLength and SettingValue look it
 * up in a map that is built on first use. A name that the map lacks counts as a single number
 * under the default rule, so the first table may offer names that the second doesn't list. The
 * `pname` must therefore be settled before the other two are asked.
 */
#include "fuzz/settings.h"

#include <algorithm>
#include <map>

#include "fuzz/numbers.h"

namespace fuzz {
namespace {

// An entry that gives only a length, such as {16}, keeps Real(0, 2) as its rule.
struct Setting {
  int length = 1;
  NumberRule value = Real(0, 2);
};

std::map<GLenum, Setting> MakeSettings() {
  std::map<GLenum, Setting> settings;
  const auto add = [&](const Setting& setting, std::initializer_list<Run> names) {
    for (const Run& run : names) {
      // Both ends of a run belong to it. If a name is added twice, the later entry replaces the
      // earlier one, so the order of the calls below would matter for names that overlap.
      for (GLenum name = run.first; name <= run.last; ++name) settings[name] = setting;
    }
  };

  add({16}, {{GL_MODELVIEW_MATRIX, GL_TEXTURE_MATRIX}});
  add({4, Channel}, {{GL_AMBIENT, GL_SPECULAR},
                     GL_EMISSION,
                     GL_AMBIENT_AND_DIFFUSE,
                     GL_LIGHT_MODEL_AMBIENT,
                     GL_FOG_COLOR,
                     GL_TEXTURE_ENV_COLOR,
                     GL_TEXTURE_BORDER_COLOR});
  // The fourth number of a light's position may come out as 0, which makes the light directional,
  // or as something else, which gives it a place.
  add({4, Real(-1, 1)}, {GL_POSITION, GL_OBJECT_PLANE, GL_EYE_PLANE});
  // These are names that the glGet commands take. The length is the count of numbers that GL
  // writes back, so one that is too small here would understate the room an answer needs.
  add({4}, {GL_CURRENT_COLOR, GL_CURRENT_TEXTURE_COORDS, GL_CURRENT_RASTER_COLOR, GL_CURRENT_RASTER_TEXTURE_COORDS,
            GL_CURRENT_RASTER_POSITION, GL_VIEWPORT, GL_SCISSOR_BOX, GL_COLOR_WRITEMASK, GL_COLOR_CLEAR_VALUE,
            GL_ACCUM_CLEAR_VALUE, GL_MAP2_GRID_DOMAIN});
  add({3, Real(-1, 1)}, {GL_SPOT_DIRECTION});
  add({3}, {GL_COLOR_INDEXES, GL_DISTANCE_ATTENUATION_EXT, GL_CURRENT_NORMAL, GL_COMPRESSED_TEXTURE_FORMATS_ARB});
  add({2}, {GL_POINT_SIZE_RANGE, GL_LINE_WIDTH_RANGE, GL_POLYGON_MODE, GL_DEPTH_RANGE, GL_MAX_VIEWPORT_DIMS,
            GL_MAP1_GRID_DOMAIN, GL_MAP2_GRID_SEGMENTS});

  add({1, Real(0, 128)}, {GL_SHININESS, GL_SPOT_EXPONENT});
  // GL takes a cutoff from 0 to 90 degrees or exactly 180, which stands for a light that shines
  // all round; nothing between the two is valid.
  add({1, OneOf({{0, 90}, {0, 90}, 180})}, {GL_SPOT_CUTOFF});
  add({1, OneOf({GL_SINGLE_COLOR_EXT, GL_SEPARATE_SPECULAR_COLOR_EXT})}, {GL_LIGHT_MODEL_COLOR_CONTROL_EXT});
  add({1, OneOf({GL_LINEAR, GL_EXP, GL_EXP2})}, {GL_FOG_MODE});
  add({1, OneOf({GL_FOG_COORDINATE_EXT, GL_FRAGMENT_DEPTH_EXT})}, {GL_FOG_COORDINATE_SOURCE_EXT});
  add({1, Real(0, 12)}, {{GL_POINT_SIZE_MIN_EXT, GL_POINT_FADE_THRESHOLD_SIZE_EXT}});

  add({1, OneOf({GL_NEAREST, GL_LINEAR})}, {GL_TEXTURE_MAG_FILTER});
  // The filters without mipmaps and the four with them are numbered far apart, hence two runs. A
  // magnifying filter can only be one of the first two.
  add({1, OneOf({{GL_NEAREST, GL_LINEAR}, {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR}})},
      {GL_TEXTURE_MIN_FILTER});
  add({1, OneOf({GL_CLAMP, GL_REPEAT})}, {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T});
  add({1, OneOf({{GL_EYE_LINEAR, GL_SPHERE_MAP}})}, {GL_TEXTURE_GEN_MODE});
  add({1, OneOf({GL_MODULATE, GL_DECAL, GL_BLEND, GL_REPLACE, GL_ADD, GL_COMBINE_ARB})}, {GL_TEXTURE_ENV_MODE});
  add({1, OneOf({GL_MODULATE, GL_REPLACE, GL_ADD, GL_ADD_SIGNED_ARB, GL_INTERPOLATE_ARB})},
      {GL_COMBINE_RGB_ARB, GL_COMBINE_ALPHA_ARB});
  // One run reaches from the RGB sources to the alpha sources and so also fills the numbers
  // between them. That does no harm, as the `*TexEnv*` row below offers the two groups separately.
  add({1, OneOf({GL_TEXTURE, {GL_CONSTANT_ARB, GL_PREVIOUS_ARB}})}, {{GL_SOURCE0_RGB_ARB, GL_SOURCE2_ALPHA_ARB}});
  // For an alpha operand GL accepts only the two alpha factors of these four, so the color factors
  // lead to an error there.
  add({1, OneOf({{GL_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA}})}, {{GL_OPERAND0_RGB_ARB, GL_OPERAND2_ALPHA_ARB}});
  add({1, OneOf({1, 2, 4})}, {GL_RGB_SCALE_ARB, GL_ALPHA_SCALE});
  add({1, Real(-4, 4)}, {GL_TEXTURE_LOD_BIAS_EXT, GL_INDEX_SHIFT, GL_INDEX_OFFSET});

  add({1, OneOf({1, 2, 4, 8})}, {GL_PACK_ALIGNMENT, GL_UNPACK_ALIGNMENT});
  // A row length of 0 means that rows are as long as the image is wide. Other lengths may be
  // shorter or longer than the image.
  add({1, OneOf({0, {1, 70}})}, {GL_PACK_ROW_LENGTH, GL_UNPACK_ROW_LENGTH});
  add({1, Integer(0, 11)}, {GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS});
  return settings;
}

const Setting& SettingOf(const Call& call) {
  static const std::map<GLenum, Setting> settings = MakeSettings();
  static const Setting usual;
  // The lookup goes by `pname` alone and not by the command, so a name that several commands share
  // has one length and one rule for all of them.
  const auto found = settings.find(call.GetEnum("pname"));
  return found == settings.end() ? usual : found->second;
}

}  // namespace

NumberRule FindSettingNames(const Command& command) {
  // The first row that matches wins, so narrow patterns stand before wide ones: glLightModelfv
  // also fits `*Light*` and would get the names of a single light if the two rows changed places.
  // Patterns that begin with a star cover the glGet forms too.
  static const std::pair<const char*, NumberRule> rows[] = {
      {"glFog*",
       OneOf(
           {{GL_FOG_INDEX, GL_FOG_COLOR}, {GL_FOG_DENSITY, GL_FOG_COLOR}, GL_FOG_MODE, GL_FOG_COORDINATE_SOURCE_EXT})},
      {"glLightModel*", OneOf({{GL_LIGHT_MODEL_LOCAL_VIEWER, GL_LIGHT_MODEL_AMBIENT},
                               GL_LIGHT_MODEL_TWO_SIDE,
                               GL_LIGHT_MODEL_COLOR_CONTROL_EXT})},
      {"*Light*", OneOf({{GL_AMBIENT, GL_QUADRATIC_ATTENUATION}})},
      {"*Material*", OneOf({{GL_AMBIENT, GL_SPECULAR}, {GL_EMISSION, GL_COLOR_INDEXES}})},
      {"glPointParameter*", OneOf({{GL_POINT_SIZE_MIN_EXT, GL_DISTANCE_ATTENUATION_EXT}, GL_DISTANCE_ATTENUATION_EXT})},
      {"*TexParameter*", OneOf({{GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER},
                                {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_T},
                                GL_TEXTURE_BORDER_COLOR,
                                {GL_TEXTURE_PRIORITY, GL_TEXTURE_RESIDENT}})},
      {"*TexGen*", OneOf({{GL_TEXTURE_GEN_MODE, GL_EYE_PLANE}})},
      {"*TexEnv*", OneOf({GL_TEXTURE_ENV_MODE,
                          GL_TEXTURE_ENV_COLOR,
                          GL_TEXTURE_LOD_BIAS_EXT,
                          GL_ALPHA_SCALE,
                          {GL_COMBINE_RGB_ARB, GL_RGB_SCALE_ARB},
                          {GL_SOURCE0_RGB_ARB, GL_SOURCE2_RGB_ARB},
                          {GL_SOURCE0_ALPHA_ARB, GL_SOURCE2_ALPHA_ARB},
                          {GL_OPERAND0_RGB_ARB, GL_OPERAND2_RGB_ARB},
                          {GL_OPERAND0_ALPHA_ARB, GL_OPERAND2_ALPHA_ARB}})},
      {"glGetTexLevel*", OneOf({{GL_TEXTURE_WIDTH, GL_TEXTURE_BORDER},
                                {GL_TEXTURE_RED_SIZE, GL_TEXTURE_INTENSITY_SIZE},
                                {GL_TEXTURE_COMPRESSED_IMAGE_SIZE_ARB, GL_TEXTURE_COMPRESSED_ARB}})},
      {"glGetColorTable*", OneOf({{GL_COLOR_TABLE_FORMAT_EXT, GL_COLOR_TABLE_INTENSITY_SIZE_EXT}})},
      {"glPixelStore?", OneOf({{GL_UNPACK_SWAP_BYTES, GL_UNPACK_ALIGNMENT}, {GL_PACK_SWAP_BYTES, GL_PACK_ALIGNMENT}})},
      {"glPixelTransfer?", OneOf({{GL_MAP_COLOR, GL_INDEX_OFFSET}, {GL_RED_SCALE, GL_DEPTH_BIAS}})},
      {"glGetPointerv*", OneOf({{GL_VERTEX_ARRAY_POINTER, GL_EDGE_FLAG_ARRAY_POINTER},
                                GL_FOG_COORDINATE_ARRAY_POINTER_EXT,
                                {GL_FEEDBACK_BUFFER_POINTER, GL_SELECTION_BUFFER_POINTER}})},
      {"glGetBooleanv glGetIntegerv glGetFloatv glGetDoublev", [](Call& call) { return AnyEnumerant(call.step); }},
  };
  const auto* row = std::ranges::find_if(rows, [&](const auto& each) { return Matches(each.first, command.name); });
  return row == std::end(rows) ? nullptr : row->second;
}

double SettingLength(const Call& call) { return SettingOf(call).length; }

double SettingValue(Call& call) { return SettingOf(call).value(call); }

}  // namespace fuzz
