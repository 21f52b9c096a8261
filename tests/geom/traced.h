// Runs drawing commands in feedback mode and takes the result apart, so that a test can state it in a line.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/gl_test.h"

struct TracedVertex {
  float x, y, z, w;
  std::array<float, 4> color;
  std::array<float, 4> texCoord;

  uint32_t Rgb() const;
};

struct TracedPrimitive {
  char kind;  // 'P' point, 'R' line that restarts the stipple, 'L' other line, 'T' triangle
  std::vector<TracedVertex> vertices;
};

using Traced = std::vector<TracedPrimitive>;

Traced Trace(const std::function<void()>& draw);

// Kinds and window positions to one decimal: "R(0,8)(12.5,8) L(12.5,8)(20,20)".
std::string Outline(const Traced& traced);

// Only the kinds: "RLL".
std::string Kinds(const Traced& traced);

// The same primitives with the same values, but for rounding. It does not matter which corner a triangle starts at.
testing::AssertionResult SameTrace(const Traced& actual, const Traced& expected);

using Points = std::vector<std::array<float, 2>>;

void DrawPoints(GLenum mode, const Points& points);

// `count` points counter-clockwise on a circle about the middle of the window.
Points CirclePoints(int count, float radius = 30);

// Makes a complete 2 x 2 texture on the active unit and enables it: red and green below, blue and white above.
void UseQuadrantTexture();
