// The name tree, through the names of display lists.
#include <array>
#include <map>
#include <random>

#include "tests/support/gl_test.h"

namespace {

// The list's only command sets the list base to the mark, which lets MarkOf tell lists apart.
// GL_COMPILE leaves the current base alone.
void Define(GLuint name, GLuint mark = 0) {
  glNewList(name, GL_COMPILE);
  glListBase(mark);
  glEndList();
}

GLuint MarkOf(GLuint name) {
  // A name without commands leaves this 0, so reserved and unknown names both read as mark 0.
  glListBase(0);
  glCallList(name);
  return GetInteger(GL_LIST_BASE);
}

}  // namespace

using NamesTest = GlTest;

TEST_F(NamesTest, NewNamesGrowANeighbouringReservation) {
  Open();
  EXPECT_EQ(glGenLists(5), 1u);
  EXPECT_EQ(glGenLists(35), 6u);
  glDeleteLists(21, 9);
  // Names 21 to 29 are free, and the new range extends the empty reservation that ends at 20.
  EXPECT_EQ(glGenLists(5), 21u);
  glDeleteLists(21, 5);
  Define(20);
  EXPECT_EQ(glGenLists(5), 25u) << "the top of the gap, since the range below it has lists";
  glDeleteLists(1, 9);
  EXPECT_EQ(glGenLists(5), 1u);
  // The gaps left, 6 to 9 and 21 to 24, are too short for ten, so the range goes after 40.
  EXPECT_EQ(glGenLists(10), 41u);
}

TEST_F(NamesTest, RangesEndAtTheLargestName) {
  Open();
  EXPECT_EQ(glGenLists(INT32_MAX), 1u);
  EXPECT_EQ(glGenLists(INT32_MAX), 0x80000000u);
  // Only UINT32_MAX is still free.
  EXPECT_EQ(glGenLists(2), 0u);
  EXPECT_EQ(glGenLists(1), UINT32_MAX);
  Define(UINT32_MAX, 3);
  Define(0x40000000, 4);
  EXPECT_EQ(MarkOf(UINT32_MAX), 3u);
  // The range runs past the last name; it must stop there and not wrap round to name 1.
  glDeleteLists(UINT32_MAX - 1, 100);
  EXPECT_FALSE(glIsList(UINT32_MAX));
  EXPECT_TRUE(glIsList(1));
  EXPECT_EQ(MarkOf(0x40000000), 4u);
  EXPECT_GL_ERROR(GL_NO_ERROR);
}

TEST_F(NamesTest, RandomChangesAgreeWithAPlainMap) {
  Open();
  constexpr GLuint kNames = 3000;
  std::map<GLuint, GLuint> marks;  // 0 for a name that is only reserved
  std::mt19937 random(1);
  for (GLuint step = 1; step <= 6000; ++step) {
    const GLuint name = 1 + random() % kNames;
    // Mostly short ranges, with up to 200 names on every fiftieth step.
    const GLuint count = 1 + random() % (step % 50 ? 4 : 200);
    if (const unsigned choice = random() % 10; choice < 5) {
      Define(name, marks[name] = step);
    } else if (choice < 9) {
      glDeleteLists(name, count);
      marks.erase(marks.lower_bound(name), marks.lower_bound(name + count));
    } else {
      const GLuint first = glGenLists(count);
      for (GLuint i = 0; i < count; ++i) ASSERT_TRUE(marks.emplace(first + i, 0).second) << "handed out twice";
    }
    // Probes one name beyond the highest in the map too, which must be unknown.
    for (GLuint probe = 1; step % 500 == 0 && probe <= marks.rbegin()->first + 1; ++probe) {
      ASSERT_EQ(glIsList(probe), marks.contains(probe)) << probe << " at step " << step;
      ASSERT_EQ(MarkOf(probe), marks.contains(probe) ? marks[probe] : 0) << probe << " at step " << step;
    }
  }
}

TEST_F(NamesTest, AFailedReservationHandsOutNothing) {
  Open();
  std::array<GLuint, 3> names{7, 7, 7};
  // The fault strikes once: the same call succeeds further down without a reset.
  machine().faults().Fail(sim::Call::kAllocation);
  glGenTextures(3, names.data());
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  EXPECT_EQ(names, (std::array<GLuint, 3>{7, 7, 7}));
  machine().faults().Fail(sim::Call::kAllocation);
  EXPECT_EQ(glGenLists(3), 0u);
  EXPECT_GL_ERROR(GL_OUT_OF_MEMORY);
  glGenTextures(3, names.data());
  // Numbering starts at 1, so the failed attempts used up no names.
  EXPECT_EQ(names, (std::array<GLuint, 3>{1, 2, 3}));
  EXPECT_EQ(glGenLists(3), 1u);
}
