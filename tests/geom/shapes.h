// Shapes to draw, and ways to state and compare what feedback reports of them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/geom/feedback_capture.h"

using Traced = std::vector<FedPrimitive>;

// As 0xRRGGBB.
uint32_t RgbOf(const FedVertex& vertex);

// A letter for each primitive: P point, R line that restarts the stipple, L other line, T triangle.
std::string Kinds(const Traced& traced);

// The same with window positions to one decimal: "R(0,8)(12.5,8) L(12.5,8)(20,20)".
std::string Outline(const Traced& traced);

// The same primitives with the same values, but for rounding. It does not matter which corner a triangle starts at.
testing::AssertionResult SameTrace(const Traced& actual, const Traced& expected);

using Points = std::vector<std::array<float, 2>>;

void DrawPoints(GLenum mode, const Points& points);

// `count` points counter-clockwise on a circle about the middle of the window.
Points CirclePoints(int count, float radius = 30);

// Makes a complete 2 x 2 texture on the active unit and enables it: red and green below, blue and white above.
void UseQuadrantTexture();
