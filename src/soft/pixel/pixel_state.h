// The pixel paths' share of the context: store modes, pixel transfer, the maps and what is derived from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "api/gl_enums.h"
#include "api/gl_types.h"
#include "base/owned.h"
#include "base/vector.h"

namespace qm {

struct BitmapDesc;
struct GLContext;

// Indices into a Color.
enum Channel : int { kChannelRed, kChannelGreen, kChannelBlue, kChannelAlpha, kChannelCount };

struct PixelTransfer {
  Color scale{1, 1, 1, 1};
  Color bias{};
  float depthScale = 1;
  float depthBias = 0;
  float zoomX = 1;
  float zoomY = 1;
  int32_t indexShift = 0;
  int32_t indexOffset = 0;
  bool mapColor = false;
  bool mapStencil = false;
};

// What GL_PIXEL_MODE_BIT saves.
struct PixelModeState {
  PixelTransfer transfer;
  GLenum readBuffer = GL_FRONT;           // GL_FRONT, GL_BACK or GL_AUXi
  GLenum readBufferRequested = GL_FRONT;  // as the application gave it
};

struct PixelStoreModes {
  bool swapBytes = false;
  bool lsbFirst = false;
  int32_t rowLength = 0;
  int32_t skipRows = 0;
  int32_t skipPixels = 0;
  int32_t alignment = 4;
};

// What GL_CLIENT_PIXEL_STORE_BIT saves.
struct PixelStoreState {
  PixelStoreModes packModes;
  PixelStoreModes unpackModes;
};

// A map always has at least one entry; those whose source is an index have a power of two.
struct PixelMap {
  union Entry {
    int32_t index;  // GL_PIXEL_MAP_I_TO_I and GL_PIXEL_MAP_S_TO_S
    float color;    // the others, in [0, 1]
  };
  static constexpr Entry kDefaultEntry{};

  const Entry* Entries() const { return table ? table.data() : &kDefaultEntry; }

  int32_t size = 1;
  OwnedArray<Entry> table;  // none for the default map
};

inline constexpr size_t kPixelMapCount = GL_PIXEL_MAP_A_TO_A - GL_PIXEL_MAP_I_TO_I + 1;

// Turns an unsigned byte into colour-buffer units, channel by channel. Built on first use after a validation.
struct ByteToFloatTables {
  bool valid = false;
  std::array<std::array<float, 256>, kChannelCount> channels{};
};

// Whether the pixel transfer changes each kind of data at all.
struct TransferNeeded {
  bool color = false;
  bool depth = false;
  bool stencil = false;
};

// Working rows of the span chains. They grow to the widest row met so far.
struct SpanBuffers {
  static constexpr int kRowCount = 3;

  float* Row(int index) const { return rows.data() + static_cast<size_t>(index) * capacity * kChannelCount; }

  size_t capacity = 0;  // pixels of four floats in each row, and entries of the run table
  OwnedArray<float> rows;
  OwnedArray<int32_t> zoomRunTable;
};

struct PixelState {
  const PixelMap& Map(GLenum name) const { return maps[name - GL_PIXEL_MAP_I_TO_I]; }

  PixelModeState modes;
  PixelStoreState store;
  std::array<PixelMap, kPixelMapCount> maps;

  // Derived by PixRefreshTransfer.
  TransferNeeded transferNeeded;
  Color transferFillColor{};  // the transferred (0, 0, 0, 1) in colour-buffer units, for components an image lacks
  ByteToFloatTables identityTables;
  ByteToFloatTables transferTables;
  ByteToFloatTables indexTables;

  bool texturedFragments = false;  // pixel rectangles go through SpanStoreFragmentTextured
  void (*bitmapProc)(GLContext& ctx, const BitmapDesc& bitmap, const GLubyte* bits) = nullptr;

  SpanBuffers spanBuffers;
};

}  // namespace qm
