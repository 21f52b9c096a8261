// The tables that the runtime is given as the context switches between immediate entries and list compilation.
#include "sim/loader/driver.h"
#include "tests/support/gl_test.h"

namespace {

using qm::DispatchTable;

int updates = 0;
// A copy, so the tests see the table as it stood at the last callback, whatever happens to the
// original afterwards.
DispatchTable lastTable;

void GLAPIENTRY CountUpdate(const DispatchTable* table) {
  ++updates;
  lastTable = *table;
}

using DispatchTest = GlTest;

TEST_F(DispatchTest, TheRuntimeHearsOfEachChangeOfTheLiveTable) {
  Boot();
  const HWND window = machine().OpenWindow({{10, 10, 32, 32}});
  const uint32_t handle = machine().driver().CreateContext(machine().Dc(window));
  const DispatchTable& gl = *machine().driver().SetContext(machine().Dc(window), handle, CountUpdate);
  // The entries as they stood right after SetContext, the yardstick for the comparisons below.
  const DispatchTable packed = gl;
  const auto updatesDuring = [](auto command) {
    // Zeroed for each command, so updates from earlier ones, such as the second glNewList below,
    // do not count.
    updates = 0;
    command();
    return updates;
  };

  EXPECT_EQ(updatesDuring([&] { gl.glNewList(1, GL_COMPILE); }), 1);
  EXPECT_NE(lastTable.glColor3f, packed.glColor3f) << "the compile entry";
  EXPECT_EQ(updatesDuring([&] { gl.glEndList(); }), 1);
  EXPECT_EQ(lastTable.glColor3f, packed.glColor3f);
  EXPECT_EQ(updatesDuring([&] { gl.glEnable(GL_COLOR_MATERIAL); }), 1);
  EXPECT_NE(lastTable.glColor3f, packed.glColor3f) << "the float entry";
  EXPECT_EQ(lastTable.glVertex3f, packed.glVertex3f);
  // The switch is already on, so no entry changes and the runtime must not be called.
  EXPECT_EQ(updatesDuring([&] { gl.glEnable(GL_COLOR_MATERIAL); }), 0);
  EXPECT_EQ(updatesDuring([&] { gl.glDisable(GL_COLOR_MATERIAL); }), 1);
  EXPECT_EQ(lastTable.glColor3f, packed.glColor3f);

  gl.glNewList(2, GL_COMPILE_AND_EXECUTE);
  EXPECT_EQ(updatesDuring([&] { gl.glShadeModel(GL_FLAT); }), 2) << "out to the immediate entry and back";
  EXPECT_EQ(updatesDuring([&] { gl.glGetError(); }), 0) << "which is not compiled";
  gl.glEndList();
  EXPECT_EQ(gl.glGetError(), GL_NO_ERROR);
  GLint shadeModel = 0;
  gl.glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
  // The command went into the list and was also executed, so leaving the compile table for a
  // moment did its work.
  EXPECT_EQ(shadeModel, GL_FLAT);
  EXPECT_TRUE(machine().driver().DeleteContext(handle));
}

}  // namespace
