/*
 * Compares pictures and describes the differences. ShowsRect turns its rectangle into a colour
 * function, ImageIs paints a picture from such a function, and SameImage compares two pictures
 * pixel by pixel. Only a comparison that fails writes PNGs, so passing tests leave no files
 * behind.
 */
#include "tests/support/images.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace {

std::string Hex(uint32_t color) {
  // Six digits are the minimum: a colour with alpha bits takes up to eight, which still fits.
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", color);
  return text;
}

int Distance(uint32_t a, uint32_t b) {
  const auto apart = [&](int shift) {
    // The casts matter, because an unsigned difference would wrap around instead of going
    // negative.
    return std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF));
  };
  // The worst channel counts, not the sum: 0xFF8000 and 0xFE8205 differ by 1, 2 and 5, which gives
  // 5. Alpha counts like the others.
  return std::max({apart(0), apart(8), apart(16), apart(24)});
}

}  // namespace

testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance) {
  if (Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << Hex(actual) << " is not within " << tolerance << " of " << Hex(expected);
}

testing::AssertionResult SameImage(const sim::Image& actual, const sim::Image& expected, int tolerance, int strays) {
  // The loops below use the actual size for both pictures, so the sizes have to match first.
  if (actual.width != expected.width || actual.height != expected.height) {
    return testing::AssertionFailure() << "the image is " << actual.width << " x " << actual.height << ", not "
                                       << expected.width << " x " << expected.height;
  }
  testing::AssertionResult failure = testing::AssertionFailure();
  int wrong = 0, worst = 0;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const uint32_t found = actual.At(x, y), wanted = expected.At(x, y);
      if (found == wanted || Distance(found, wanted) <= tolerance) continue;
      worst = std::max(worst, Distance(found, wanted));
      // Only the first wrong pixel is described, and it may be one that `strays` would have
      // forgiven. The rest are just counted.
      if (wrong++ == 0) failure << "(" << x << ", " << y << ") is " << Hex(found) << ", not " << Hex(wanted);
    }
  }
  if (wrong <= strays) return testing::AssertionSuccess();
  return failure << "; " << wrong << " pixels differ, by up to " << worst << "\n  " << SaveImage(actual, "actual")
                 << "\n  " << SaveImage(expected, "expected");
}

testing::AssertionResult ImageIs(const sim::Image& actual, const std::function<uint32_t(int, int)>& expected,
                                 int tolerance) {
  // Takes over the row order, so that y means the same in both pictures.
  sim::Image painted{actual.width, actual.height, 32, actual.bottomUp};
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) painted.pixels.push_back(expected(x, y));
  }
  return SameImage(actual, painted, tolerance);
}

testing::AssertionResult ShowsRect(const sim::Image& actual, const sim::Rect& rect, uint32_t inside, uint32_t outside,
                                   int tolerance) {
  const auto expected = [&](int x, int y) {
    // The right and upper limits are exclusive: {4, 4, 8, 8} covers 4 to 11 both ways, just as
    // glRecti(4, 4, 12, 12) does.
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height ? inside : outside;
  };
  return ImageIs(actual, expected, tolerance);
}

std::string SaveImage(const sim::Image& image, const std::string& label) {
  // There is test info only while a test runs, so this must not be called outside one.
  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test.test_suite_name()) + "." + test.name();
  // Names of parameterized tests contain slashes, which would be taken for folders.
  std::ranges::replace(name, '/', '_');
  // The number of failures so far keeps the pictures of one test apart.
  const std::string path =
      QM_FAILURE_FOLDER "/" + name + "." + std::to_string(test.result()->total_part_count()) + "." + label + ".png";
  return image.WritePng(path) ? path : "(could not write " + path + ")";
}

std::ostream& sim::operator<<(std::ostream& out, const Rect& rect) {
  return out << rect.width << " x " << rect.height << " at (" << rect.x << ", " << rect.y << ")";
}
