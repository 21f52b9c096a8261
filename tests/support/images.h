// Judging pictures, with EXPECT_TRUE. A failure names the first wrong pixel and writes PNGs to failures/ in the build
// folder. A tolerance is the difference allowed in each 8-bit channel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iosfwd>

#include "sim/image.h"

inline constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
inline constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
inline constexpr uint32_t kYellow = 0xFFFF00, kCyan = 0x00FFFF, kMagenta = 0xFF00FF;

constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) { return red << 16 | green << 8 | blue; }

testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance = 0);

// Up to `strays` pixels may differ by more than the tolerance.
testing::AssertionResult SameImage(const sim::Image& actual, const sim::Image& expected, int tolerance = 0,
                                   int strays = 0);

// Every pixel has the 0xRRGGBB colour that `expected` gives for its x and y.
testing::AssertionResult ImageIs(const sim::Image& actual, const std::function<uint32_t(int, int)>& expected,
                                 int tolerance = 0);

// The rectangle has one colour, and everything around it another.
testing::AssertionResult ShowsRect(const sim::Image& actual, const sim::Rect& rect, uint32_t inside,
                                   uint32_t outside = kBlack, int tolerance = 0);

// Writes the picture beside those of failures, to be looked at, and returns its path.
std::string SaveImage(const sim::Image& image, const std::string& label);

namespace sim {
std::ostream& operator<<(std::ostream& out, const Rect& rect);
}
