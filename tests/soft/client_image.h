// An image in client memory under random store modes, which decodes its own pixels without the driver's help.
#pragma once

#include <bit>
#include <cmath>
#include <random>

#include "tests/soft/pixel_fixture.h"

struct ImageType {
  bool IsPacked() const { return fieldBits.size() > 1; }
  bool IsSigned() const { return name == GL_BYTE || name == GL_SHORT || name == GL_INT; }

  GLenum name;
  int elementBytes;
  std::vector<int> fieldBits;  // most significant first, without a sign bit
};

inline const std::vector<ImageType> kPlainTypes = {
    {GL_BYTE, 1, {7}}, {GL_UNSIGNED_BYTE, 1, {8}}, {GL_SHORT, 2, {15}}, {GL_UNSIGNED_SHORT, 2, {16}},
    {GL_INT, 4, {31}}, {GL_UNSIGNED_INT, 4, {32}}, {GL_FLOAT, 4, {32}}};
inline const std::vector<ImageType> kPackedTypes = {{GL_UNSIGNED_BYTE_3_3_2_EXT, 1, {3, 3, 2}},
                                                    {GL_UNSIGNED_SHORT_4_4_4_4_EXT, 2, {4, 4, 4, 4}},
                                                    {GL_UNSIGNED_SHORT_5_5_5_1_EXT, 2, {5, 5, 5, 1}},
                                                    {GL_UNSIGNED_INT_8_8_8_8_EXT, 4, {8, 8, 8, 8}},
                                                    {GL_UNSIGNED_INT_10_10_10_2_EXT, 4, {10, 10, 10, 2}}};
inline const ImageType kBitmapType{GL_BITMAP, 1, {1}};

// Its memory ends with its last pixel, so the address sanitizer sees any access beyond.
class ClientImage {
 public:
  // Fills the memory with noise, and sets both the pack and the unpack modes to the image's.
  ClientImage(std::minstd_rand& random, int width, int height, int components, const ImageType& type)
      : type_(type), width_(width), height_(height), elements_(type.IsPacked() ? 1 : components) {
    const int alignment = 1 << random() % 4, rowLength = random() % 2 ? width + random() % 12 : 0;
    const int skipPixels = random() % 11, skipRows = random() % 3;
    swap_ = random() % 2, lsbFirst_ = random() % 2, start_ = random() % 2;
    SetStoreModes({swap_, lsbFirst_, rowLength, skipRows, skipPixels, alignment});

    groupBits_ = type.name == GL_BITMAP ? 1 : 8 * elements_ * type.elementBytes;
    const int unit = 8 * alignment;
    rowBits_ = ((rowLength ? rowLength : width) * groupBits_ + unit - 1) / unit * unit;
    firstBit_ = 8 * start_ + skipRows * rowBits_ + skipPixels * groupBits_;
    bytes_ = Bytes((BitOf(width, height - 1) + 7) / 8);
    for (uint8_t& byte : bytes_) byte = random() >> 8;
    if (type.name == GL_FLOAT) {
      for (size_t at = start_; at < bytes_.size(); at += sizeof(float)) {
        const float value = random() % 1500 / 1000.0f - 0.25f;
        std::memcpy(&bytes_[at], &value, sizeof value);
        if (swap_) std::reverse(&bytes_[at], &bytes_[at] + sizeof value);
      }
    }
    noise_ = bytes_;
  }

  // The six values from GL_UNPACK_SWAP_BYTES to GL_UNPACK_ALIGNMENT.
  static void SetStoreModes(const std::array<int, 6>& values = {0, 0, 0, 0, 0, 1}) {
    for (GLenum first : {GL_UNPACK_SWAP_BYTES, GL_PACK_SWAP_BYTES})
      for (GLenum i = 0; i < values.size(); ++i) glPixelStorei(first + i, values[i]);
  }

  uint8_t* data() { return bytes_.data() + start_; }

  // The number that is stored, as an index counts it.
  double Raw(int x, int y, int component = 0) const {
    const int bit = BitOf(x, y);
    if (type_.name == GL_BITMAP) return (bytes_[bit / 8] & MaskOf(bit)) != 0;
    const int size = type_.elementBytes, at = bit / 8 + (type_.IsPacked() ? 0 : component * size);
    uint32_t element = 0;
    for (int i = 0; i < size; ++i) element |= uint32_t{bytes_[at + (swap_ ? size - 1 - i : i)]} << 8 * i;
    if (type_.name == GL_FLOAT) return std::bit_cast<float>(element);
    if (type_.IsSigned()) return static_cast<int32_t>(element << (32 - 8 * size)) >> (32 - 8 * size);
    if (!type_.IsPacked()) return element;
    for (int later = type_.fieldBits.size() - 1; later > component; --later) element >>= type_.fieldBits[later];
    return element % (1 << type_.fieldBits[component]);
  }

  // What one unit of a colour or depth component is worth, and the component itself.
  double Step(int component) const { return 1 / (std::exp2(type_.fieldBits[type_.IsPacked() ? component : 0]) - 1); }
  double Normalized(int x, int y, int component = 0) const {
    return Raw(x, y, component) * (type_.name == GL_FLOAT ? 1 : Step(component));
  }

  bool OnlyPixelsChanged() const {
    std::vector<bool> inPixel(8 * bytes_.size());
    for (int y = 0; y < height_; ++y) std::fill_n(inPixel.begin() + BitOf(0, y), width_ * groupBits_, true);
    for (size_t bit = 0; bit < inPixel.size(); ++bit)
      if (!inPixel[bit] && (bytes_[bit / 8] ^ noise_[bit / 8]) & MaskOf(bit)) return false;
    return true;
  }

 private:
  int BitOf(int x, int y) const { return firstBit_ + y * rowBits_ + x * groupBits_; }
  int MaskOf(int bit) const { return lsbFirst_ ? 0x01 << bit % 8 : 0x80 >> bit % 8; }

  ImageType type_;
  int width_, height_, elements_;
  bool swap_, lsbFirst_;
  int start_;  // 1 for an odd address
  int groupBits_, rowBits_, firstBit_;
  Bytes bytes_, noise_;
};
