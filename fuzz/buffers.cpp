/*
 * Finds, for a pointer parameter, the rule that makes its buffer. FindBufferRule searches a table
 * of name patterns, and the rule it returns runs later, for each call: it works out a length from
 * the arguments chosen so far, gets a zeroed block from Allocate and, for input, fills it by Fill
 * or FillPixels. Allocate also adds the size to the call's work. Blocks belong to the call, except
 * those that Keep moves to the application. Arguments are chosen from left to right, so a rule can
 * only use the numbers of parameters before its own.
 */
#include "fuzz/buffers.h"

#include <algorithm>
#include <cstring>

#include "fuzz/images.h"
#include "fuzz/numbers.h"
#include "fuzz/settings.h"

namespace fuzz {
namespace {

constexpr double kMostBytes = 128 << 10;
// The largest buffer, 131072 bytes, thus costs 512 units.
constexpr double kBytesPerUnitOfWork = 256;

using Length = std::function<double(const Call&)>;

// --- Making buffers

// Empty for a negative size, which the driver has to refuse. A huge one is empty too, and the call is then not made.
std::span<std::byte> Allocate(Call& call, double bytes) {
  call.work += bytes > kMostBytes ? kUnaffordable : std::max(bytes, 0.0) / kBytesPerUnitOfWork;
  const size_t size = bytes > 0 && bytes <= kMostBytes ? static_cast<size_t>(bytes) : 0;
  // Even an empty block gets an address of its own, with no byte behind it that may be touched.
  // The address stays good when the vector of owners grows.
  return {call.buffers.emplace_back(new std::byte[size]()).get(), size};
}

// Takes the block allocated last, so it has to follow its Allocate before another one.
void* Keep(Call& call) { return call.app.keptBuffers.emplace_back(std::move(call.buffers.back())).get(); }

void* Fill(Call& call, std::span<std::byte> buffer, const ScalarType& type, const NumberRule& rule) {
  // The position is kept in the call, where rules such as MatrixElement read it. Bytes left over
  // after the last whole element stay zero.
  for (call.element = 0; call.element < buffer.size() / type.bytes; ++call.element)
    type.store(call.Choose(rule, type), &buffer[call.element * type.bytes]);
  return buffer.data();
}

// Noise, or runs of few values, on which the block encoder takes other paths.
void* FillPixels(Call& call, std::span<std::byte> buffer) {
  if (call.GetEnum("type") == GL_FLOAT) return Fill(call, buffer, ScalarTypeOf(GL_FLOAT), Real(-0.25, 1.25));
  const uint32_t varying = call.step.Pick({~0u, ~0u, ~0u, 0x03030303u, 0x80000080u, 0u});
  const uint32_t fixed = call.step.Pick({0u, ~0u, call.step.Noise()});
  for (size_t i = 0; i < buffer.size(); i += sizeof fixed) {
    // Only the bits in the mask vary. With 0x03030303 and a fixed 0, each byte is one of 0 to 3;
    // with a mask of 0 all words are alike.
    const uint32_t word = fixed ^ (call.step.Noise() & varying);
    std::memcpy(&buffer[i], &word, std::min(sizeof word, buffer.size() - i));
  }
  return buffer.data();
}

// --- Arrays of the parameter's own type

Length Exactly(int length) {
  return [=](const Call&) { return length; };
}

Length Named(const char* name) {
  return [=](const Call& call) { return call.Get(name); };
}

// The first digit in a name such as glVertex3fv.
double LengthInName(const Call& call) { return call.command.name[call.command.name.find_first_of("1234")] - '0'; }

BufferRule Values(const Length& length, const NumberRule& rule) {
  return [=](Call& call) {
    // Issue has set the parameter before it runs the rule. For glVertex3fv this gives 3 * 4 = 12
    // bytes.
    const ScalarType& type = *call.parameter->type;
    return Fill(call, Allocate(call, length(call) * type.bytes), type, rule);
  };
}

BufferRule Room(const Length& length) {
  return [=](Call& call) { return Allocate(call, length(call) * call.parameter->type->bytes).data(); };
}

// GL writes feedback and selection results after the call has returned, so their block must
// outlive it.
BufferRule Kept(const BufferRule& rule) {
  return [=](Call& call) {
    rule(call);
    return Keep(call);
  };
}

// Near the identity, and mostly without perspective.
double MatrixElement(Call& call) {
  // The diagonal of a 4 by 4 matrix is at 0, 5, 10 and 15. Elements 3, 7, 11 and 15 form the
  // bottom row, which changes less often.
  const double identity = call.element % 5 == 0;
  return identity + (call.step.OneIn(call.element % 4 == 3 ? 8 : 2) ? call.step.Real(-0.5, 0.5) : 0);
}

double PixelMapLength(const Call& call) {
  const GLenum map = call.GetEnum("map");
  // Stays 0 if the map is unknown or the query is refused, which leaves the buffer empty.
  GLint size = 0;
  if (map >= GL_PIXEL_MAP_I_TO_I && map <= GL_PIXEL_MAP_A_TO_A)
    glGetIntegerv(GL_PIXEL_MAP_I_TO_I_SIZE + (map - GL_PIXEL_MAP_I_TO_I), &size);
  return size;
}

// --- Evaluator maps

int MapComponents(GLenum target) {
  constexpr int kComponents[] = {4, 1, 3, 1, 2, 3, 4, 3, 4};
  // A target below the base wraps round to a huge index and so gets 0. GL_MAP1_VERTEX_3 has index
  // 7 and gives 3.
  const GLenum index = target - (target >= GL_MAP2_COLOR_4 ? GL_MAP2_COLOR_4 : GL_MAP1_COLOR_4);
  return index < std::size(kComponents) ? kComponents[index] : 0;
}

double ControlPointsLength(const Call& call) {
  constexpr int kMaxOrder = 30;
  const int components = MapComponents(call.GetEnum("target"));
  double length = components;
  for (const auto& [orderName, strideName] :
       {std::pair{"order", "stride"}, {"uorder", "ustride"}, {"vorder", "vstride"}}) {
    const double order = call.Get(orderName, 1), stride = call.Get(strideName, components);
    if (components == 0 || order < 1 || order > kMaxOrder || stride < components) return 0;
    // The last point needs only its components, not a whole stride: three components, order 4 and
    // stride 5 take 3 + 3 * 5 = 18 numbers.
    length += (order - 1) * stride;
  }
  return length;
}

double MapQueryLength(const Call& call) {
  const GLenum target = call.GetEnum("target");
  const int dimensions = target >= GL_MAP2_COLOR_4 ? 2 : 1;
  if (call.GetEnum("query") == GL_ORDER) return dimensions;
  if (call.GetEnum("query") == GL_DOMAIN) return 2 * dimensions;
  // A one-dimensional map overwrites only the first, and a refused query leaves the product 0.
  GLint orders[] = {0, 1};
  glGetMapiv(target, GL_ORDER, orders);
  return orders[0] * orders[1] * MapComponents(target);
}

// --- Vertex arrays, indices and list names

// Colours take any bits. Other integers stay near the view volume.
void* VertexArray(Call& call, double elementBytes, GLenum type) {
  const double stride = call.Get("stride") > 0 ? call.Get("stride") : elementBytes;
  // The last element has no gap after it: 10 elements of 12 bytes at stride 16 take 9 * 16 + 12 =
  // 156.
  const std::span<std::byte> buffer = Allocate(call, (call.app.arrayLength - 1) * stride + elementBytes);
  const ScalarType& scalar = ScalarTypeOf(type);
  if (!scalar.isReal && call.command.name.starts_with("glColor")) {
    FillPixels(call, buffer);
  } else {
    Fill(call, buffer, scalar, Coordinate);
  }
  // The pointer commands only note the address, which later draws read, so the block must outlive
  // the call.
  return call.step.OneIn(64) ? nullptr : Keep(call);
}

BufferRule ArrayOf(int usualSize) {
  return [=](Call& call) {
    const GLenum type = call.GetEnum("type");
    // The size is held to 1 to 4 whatever the argument says. A command without a type, such as
    // glEdgeFlagPointer, gets single bytes.
    return VertexArray(call, std::clamp(call.Get("size", usualSize), 1.0, 4.0) * ScalarTypeOf(type).bytes, type);
  };
}

void* InterleavedArray(Call& call) {
  // Words of 4 bytes per vertex, in the order of the enumerants from GL_V2F. Four colour bytes
  // count as one word.
  constexpr int kWords[] = {2, 3, 3, 4, 6, 6, 10, 5, 8, 6, 8, 8, 12, 15};
  const GLenum index = call.GetEnum("format") - GL_V2F;
  return VertexArray(call, index < std::size(kWords) ? kWords[index] * sizeof(GLfloat) : 0, GL_FLOAT);
}

// Often the triangles of a strip, which the driver joins up again.
void* Indices(Call& call) {
  const ScalarType& type = ScalarTypeOf(call.GetEnum("type"));
  const std::span<std::byte> buffer = Allocate(call, call.Get("count") * type.bytes);
  const bool strip = call.step.OneIn(2);
  for (size_t i = 0; i < buffer.size() / type.bytes; ++i) {
    const size_t triangle = i / 3, corner = i % 3;
    // Odd triangles swap their first two corners to keep the winding: 0 1 2, then 2 1 3, then 2 3
    // 4.
    const size_t index = strip ? triangle + (corner < 2 ? corner ^ triangle % 2 : corner) : call.step.Noise();
    // Keeps the index inside the arrays, whose length must not be 0 here.
    type.store(static_cast<double>(index % call.app.arrayLength), &buffer[i * type.bytes]);
  }
  return buffer.data();
}

void* ListNames(Call& call) {
  const GLenum type = call.GetEnum("type");
  const ScalarType& scalar = ScalarTypeOf(type);
  // These types build a name from 2 to 4 bytes, the highest first. The rule gives a value to the
  // last one only, so GL_3_BYTES yields 0, 0 and the name.
  const size_t parts = type >= GL_2_BYTES && type <= GL_4_BYTES ? type - GL_2_BYTES + 2 : 1;
  return Fill(call, Allocate(call, call.Get("n") * parts * scalar.bytes), scalar,
              [=](Call& each) { return each.element % parts == parts - 1 ? ObjectName(each) : 0; });
}

// --- Images

Image ImageOf(const Call& call) {
  constexpr double kStippleSide = 32;
  if (call.command.name.ends_with("PolygonStipple")) return {kStippleSide, kStippleSide, GL_COLOR_INDEX, GL_BITMAP};
  if (call.command.name == "glBitmap") return {call.Get("width"), call.Get("height"), GL_COLOR_INDEX, GL_BITMAP};
  return {call.Get("width", call.Get("count")), call.Get("height", 1), call.GetEnum("format"), call.GetEnum("type")};
}

// Rows can overlap, so that few bytes make many pixels.
std::span<std::byte> AllocateImage(Call& call, const Image& image, const PixelStore& store) {
  const double bytes = ImageBytes(image, store);
  if (bytes > 0) call.work += image.width * image.height / kBytesPerUnitOfWork;
  return Allocate(call, bytes);
}

void* ImageIn(Call& call) {
  return FillPixels(call, AllocateImage(call, ImageOf(call), call.app.CurrentContext().unpack));
}

void* ImageOut(Call& call, const Image& image) {
  return AllocateImage(call, image, call.app.CurrentContext().pack).data();
}

// A level needs no texels, and so can be of any size. A negative level number brings a whole chain of blocks.
void* Texels(Call& call) {
  const Image image = ImageOf(call);
  if (image.width * image.height > kMostBytes || call.step.OneIn(16)) return nullptr;
  const int lastLevel = static_cast<int>(std::clamp(-call.Get("level"), 0.0, 32.0));
  if (image.format < kFirstBlockFormat || image.format > kLastBlockFormat) return ImageIn(call);
  const GLenum blocks = lastLevel > 0 ? call.GetEnum("internalFormat") : image.format;
  return FillPixels(call, Allocate(call, BlockBytes(blocks, image.width, image.height, lastLevel)));
}

void* LevelOut(Call& call) {
  Image image = ImageOf(call);
  // glGetTexImage is given no size, so it is read from the level that will be copied.
  image.width = LevelParameter(call, GL_TEXTURE_WIDTH);
  image.height = LevelParameter(call, GL_TEXTURE_HEIGHT);
  return ImageOut(call, image);
}

void* ColorTableOut(Call& call) {
  GLint width = 0;
  glGetColorTableParameterivEXT(call.GetEnum("target"), GL_COLOR_TABLE_WIDTH_EXT, &width);
  Image image = ImageOf(call);
  image.width = width;
  return ImageOut(call, image);
}

// Both patterns are lists for Matches. A narrow row has to stand before a wider one: after
// "*Pointer*", glNormalPointer would get room for one component instead of three.
struct Row {
  const char* commands;
  const char* parameters;
  BufferRule rule;
};

// The first row that matches holds.
std::vector<Row> Rows() {
  return {
      {"glGet*", "params", Room(SettingLength)},
      {"*", "params", Values(SettingLength, SettingValue)},
      {"glGetClipPlane", "*", Room(Exactly(4))},
      {"glClipPlane", "*", Values(Exactly(4), Coordinate)},
      {"*Matrix?", "*", Values(Exactly(16), MatrixElement)},
      {"glGetMap?v", "*", Room(MapQueryLength)},
      {"glMap[12]?", "*", Values(ControlPointsLength, Coordinate)},
      {"glGetPixelMap*", "*", Room(PixelMapLength)},
      {"glPixelMap*", "*", Values(Named("size"), Channel)},
      {"glFeedbackBuffer glSelectBuffer", "*", Kept(Room(Named("size")))},
      {"glCallLists", "*", ListNames},
      {"*", "residences", Room(Named("n"))},
      {"*Textures*", "textures", Values(Named("n"), ObjectName)},
      {"*Textures*", "priorities", Values(Named("n"), Channel)},

      {"glNormalPointer*", "*", ArrayOf(3)},
      {"*Pointer*", "*", ArrayOf(1)},
      {"glInterleavedArrays", "*", InterleavedArray},
      {"glDrawElements", "*", Indices},

      {"glTexImage?D", "*", Texels},
      {"glBitmap glPolygonStipple glDrawPixels glTexSubImage?D glColor*TableEXT", "*", ImageIn},
      {"glCompressed*", "*", [](Call& call) { return FillPixels(call, Allocate(call, call.Get("imageSize"))); }},
      {"glReadPixels glGetPolygonStipple", "*", [](Call& call) { return ImageOut(call, ImageOf(call)); }},
      {"glGetTexImage", "*", LevelOut},
      {"glGetColorTableEXT", "*", ColorTableOut},
      {"glGetCompressedTexImageARB", "*",
       Room([](const Call& call) { return LevelParameter(call, GL_TEXTURE_COMPRESSED_IMAGE_SIZE_ARB); })},

      {"glRect?v", "*", Values(Exactly(2), Coordinate)},
      {"glIndex* glEdgeFlagv glFogCoord*", "*", Values(Exactly(1), Coordinate)},
      {"glColor* glNormal3[bsi]v", "v", Values(LengthInName, Channel)},
      {"*[1-4]*", "v", Values(LengthInName, Coordinate)},
  };
}

}  // namespace

BufferRule FindBufferRule(const Command& command, const Parameter& parameter) {
  static const std::vector<Row> rows = Rows();
  for (const Row& row : rows) {
    if (Matches(row.parameters, parameter.name) && Matches(row.commands, command.name)) return row.rule;
  }
  return nullptr;
}

}  // namespace fuzz
