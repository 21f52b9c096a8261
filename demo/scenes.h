// The demo's scenes. Each is an ordinary GL program that draws one frame into a fresh context.
#pragma once

namespace demo {

inline constexpr int kWidth = 640, kHeight = 480;

// One smooth-shaded triangle.
void DrawTriangle();

// Two lit, interlocking rings over a textured floor that fades into fog.
void DrawRings();

}  // namespace demo
