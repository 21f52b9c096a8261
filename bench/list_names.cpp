// How the cost of reaching a display list grows with the number of lists.
#include <algorithm>
#include <random>
#include <vector>

#include "bench/rig.h"

namespace bench {
namespace {

constexpr int kFewLists = 1'000, kManyLists = 100'000;

// Makes lists one at a time, each of which sets a texture coordinate to its own name. Returns as many of the names as
// the smaller case has, picked and ordered at random, so that both cases touch the same number of lists.
std::vector<GLuint> MakeLists(int64_t count) {
  std::vector<GLuint> names(count);
  for (GLuint& name : names) {
    name = glGenLists(1);
    glNewList(name, GL_COMPILE);
    glTexCoord1f(static_cast<GLfloat>(name));
    glEndList();
  }
  std::ranges::shuffle(names, std::mt19937{});
  names.resize(kFewLists);
  return names;
}

void IsList(benchmark::State& state) {
  Rig rig(state);
  const std::vector<GLuint> names = MakeLists(state.range());
  std::ptrdiff_t found = 0;
  const auto frame = [&] { found = std::ranges::count_if(names, glIsList); };
  rig.Measure(kFewLists, frame, [&] { return found == kFewLists; });
}
BENCHMARK(IsList)->Arg(kFewLists)->Arg(kManyLists);

void CallList(benchmark::State& state) {
  Rig rig(state);
  const std::vector<GLuint> names = MakeLists(state.range());
  const auto frame = [&] { std::ranges::for_each(names, glCallList); };
  rig.Measure(kFewLists, frame, [&] {
    GLfloat texCoord[4];
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
    return texCoord[0] == static_cast<GLfloat>(names.back());
  });
}
BENCHMARK(CallList)->Arg(kFewLists)->Arg(kManyLists);

}  // namespace
}  // namespace bench
