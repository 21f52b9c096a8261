// Whole-pixel rectangles with rows running downward.
#pragma once

#include <cstdint>

namespace qm {

// The right and bottom edges are exclusive.
struct Rect {
  // Left and top are inclusive, so a rectangle with left = 2 and right = 5 covers columns 2, 3 and
  // 4.
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  static constexpr Rect FromSize(int32_t x, int32_t y, int32_t width, int32_t height) {
    // A far edge past the int32_t range stops at the limit instead of wrapping: x = 10 with width
    // INT32_MAX gives right = INT32_MAX. A negative size puts the far edge before the near one,
    // which IsEmpty reports.
    return {x, y, SaturatedSum(x, width), SaturatedSum(y, height)};
  }

  constexpr int32_t Width() const { return right - left; }
  constexpr int32_t Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }

  constexpr bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }

  // An edge that reaches a limit stays there while the opposite edge moves on, so the size can
  // shrink.
  constexpr Rect MovedBy(int32_t x, int32_t y) const {
    return {SaturatedSum(left, x), SaturatedSum(top, y), SaturatedSum(right, x), SaturatedSum(bottom, y)};
  }

  // All zero when the two do not meet.
  constexpr Rect Intersection(const Rect& other) const {
    const Rect common{left > other.left ? left : other.left, top > other.top ? top : other.top,
                      right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom};
    return common.IsEmpty() ? Rect{} : common;
  }

  constexpr bool operator==(const Rect&) const = default;

 private:
  static constexpr int32_t SaturatedSum(int32_t a, int32_t b) {
    int32_t sum = 0;
    // A sum overflows only when both signs agree, so the sign of `a` alone tells which limit was
    // passed.
    if (__builtin_add_overflow(a, b, &sum)) return a < 0 ? INT32_MIN : INT32_MAX;
    return sum;
  }
};

}  // namespace qm
