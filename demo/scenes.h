// The demo's scenes. Each is an ordinary GL program that draws one frame into a fresh context.
#pragma once

namespace demo {

inline constexpr int kWidth = 640, kHeight = 480;

// One smooth-shaded triangle.
void DrawTriangle();

// Two lit, interlocking rings over a textured floor that fades into fog.
void DrawRings();

// A corridor of bricks from a compressed texture, lit by a light map on the second texture unit.
void DrawCorridor();

// What the chip cannot do: stipples, logic operations, and smooth points, lines and polygons.
void DrawSoftwareSampler();

// An image drawn plain, zoomed, mapped and copied, and a caption of bitmaps.
void DrawPixelSampler();

}  // namespace demo
