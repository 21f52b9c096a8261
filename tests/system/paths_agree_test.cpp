// The same random scene gives the same picture, whichever way it takes through the driver.
#include "tests/support/gl_test.h"
#include "tests/support/images.h"
#include "tests/system/random_scene.h"

namespace {

constexpr uint32_t kSeeds = 40;

// The chip places vertices to 1/256 of a pixel, so about one in 256 of the pixels along an edge can go either way. A
// scene has up to some 3000 of those.
constexpr int kEdgePixels = 12;

class PathsAgreeTest : public GlTest {
 protected:
  sim::Image Render(uint32_t seed, Repertoire repertoire, Submission submission = Submission::kImmediate) {
    DrawRandomScene(seed, repertoire, submission);
    EXPECT_GL_ERROR(GL_NO_ERROR);
    sim::Image image = Present();
    EXPECT_LT(image.Count(0x203040), image.width * image.height) << "nothing was drawn";
    return image;
  }

  std::vector<sim::Image> RenderAll(const Scene& scene, Repertoire repertoire) {
    Open(scene);
    std::vector<sim::Image> images;
    for (uint32_t seed = 0; seed < kSeeds; ++seed) images.push_back(Render(seed, repertoire));
    return images;
  }

  static void ExpectSame(const std::vector<sim::Image>& actual, const std::vector<sim::Image>& expected,
                         int tolerance) {
    for (uint32_t seed = 0; seed < kSeeds; ++seed)
      EXPECT_TRUE(SameImage(actual[seed], expected[seed], tolerance, kEdgePixels)) << "seed " << seed;
  }
};

}  // namespace

TEST_F(PathsAgreeTest, ListsAndArraysDrawExactlyWhatVerticesDo) {
  for (Path path : kPaths) {
    Open({.path = path});
    for (uint32_t seed = 0; seed < kSeeds; ++seed) {
      const sim::Image expected = Render(seed, Repertoire::kEverything);
      for (Submission submission :
           {Submission::kList, Submission::kDrawArrays, Submission::kDrawElements, Submission::kLockedElements}) {
        EXPECT_TRUE(SameImage(Render(seed, Repertoire::kEverything, submission), expected))
            << "seed " << seed << ", submission " << static_cast<int>(submission) << ", " << path;
      }
    }
  }
}

TEST_F(PathsAgreeTest, ChipAndSoftwareDrawAlike) {
  // Each rounds in its own places: a level for the vertex colour, for each texture unit, and for blending.
  constexpr int kTolerance = 4;
  ExpectSame(RenderAll({.path = Path::kChip}, Repertoire::kCommonGround),
             RenderAll({.path = Path::kSoftware}, Repertoire::kCommonGround), kTolerance);
}

TEST_F(PathsAgreeTest, EveryProcessorVariantDrawsWhatThePlainCodeDoes) {
  // The variants order their arithmetic differently, which can tip one rounding, and a blend can double that.
  constexpr int kTolerance = 2;
  constexpr char kOptions[] = "Software\\Korvane\\Quillmarsh\\OpenGL";
  const auto plain = RenderAll({.machine = {.registry = {{kOptions, "SSE", "Off"}, {kOptions, "3DNow", "Off"}}}},
                               Repertoire::kEverything);
  for (sim::Cpu cpu : sim::RunnableCpus()) {
    SCOPED_TRACE(static_cast<int>(cpu));
    ExpectSame(RenderAll({.machine = {.cpu = cpu}}, Repertoire::kEverything), plain, kTolerance);
  }
}
