// The calling convention. Against the DLL every call here comes from a stack that is aligned to only four bytes.
#include "sim/loader/checked_call.h"
#include "sim/loader/driver.h"
#include "tests/support/gl_test.h"
#include "tests/support/images.h"

namespace {

using qm::DispatchTable;

constexpr uint32_t kSkews[] = {0, 4, 8, 12};

// Zero for a number, and plenty of zeros behind a pointer.
template <class T>
T Harmless() {
  static double zeros[1024];
  if constexpr (std::is_pointer_v<T>) {
    // Wiped on each use, as an earlier call may have written its results here.
    return static_cast<T>(std::memset(zeros, 0, sizeof zeros));
  } else {
    return 0;
  }
}

template <class Result, class... Args>
bool ReturnsCleanly(uint32_t skew, Result(GLAPIENTRY* entry)(Args...)) {
  // The parameter types come from the entry's own signature, so each argument is made to fit
  // without a list by hand.
  return sim::CheckedCall(skew, entry, Harmless<Args>()...);
}

struct SlotCall {
  const char* name;
  bool (*returnsCleanly)(const DispatchTable& table, uint32_t skew);
};

// Including the command list with this macro yields one row per command. The lambdas capture
// nothing, so they convert to plain function pointers.
constexpr SlotCall kSlots[] = {
#define QM_COMMAND(result, name, parameters) \
  {#name, [](const DispatchTable& table, uint32_t skew) { return ReturnsCleanly(skew, table.name); }},
#include "api/commands.def"
};

// Talks to the driver directly, so the base class has no main window or context here. The handle
// is kept in this class, and TearDown has to delete it before Close takes the machine away.
class EntriesTest : public GlTest {
 protected:
  // Binds a context past the runtime, and gives its live table.
  const DispatchTable& Bind() {
    Boot();
    window_ = machine().OpenWindow({{10, 10, 32, 32}});
    handle_ = machine().driver().CreateContext(machine().Dc(window_));
    return *machine().driver().SetContext(machine().Dc(window_), handle_);
  }

  void TearDown() override {
    EXPECT_TRUE(machine().driver().DeleteContext(handle_));
    Close();
  }

  HWND window_ = nullptr;
  uint32_t handle_ = 0;
};

}  // namespace

TEST_F(EntriesTest, EverySlotOfEveryTableReturnsCleanly) {
  const DispatchTable& live = Bind();
  EXPECT_EQ(live.count, 336u);
  const auto callAll = [&](const char* table, auto prepare) {
    for (const SlotCall& slot : kSlots) {
      for (uint32_t skew : kSkews) {
        // Repeated before each call, since the slot just called may have undone the state, as
        // glEndList does to an open list.
        prepare();
        ASSERT_TRUE(slot.returnsCleanly(live, skew)) << slot.name << " of the " << table << " table";
        // Closes what the glBegin slot opens, or the calls after it would land between glBegin and
        // glEnd.
        live.glEnd();
      }
    }
  };
  callAll("packed", [] {});
  callAll("float", [&] { live.glEnable(GL_COLOR_MATERIAL); });
  callAll("compile", [&] { live.glNewList(1, GL_COMPILE_AND_EXECUTE); });
  live.glEndList();

  // Unbinding has to return the same table, because the calls below still go through `live`.
  ASSERT_EQ(machine().driver().SetContext(machine().Dc(window_), 0), &live);
  callAll("no-context", [] {});
  EXPECT_EQ(live.glGetError(), GL_NO_ERROR) << "a stub answers 0, although an error is waiting";
}

TEST_F(EntriesTest, ExtensionEntriesReturnCleanly) {
  Bind();
  DispatchTable entries;
// Core commands expand to nothing here, so only the extension entries of the table get filled in.
#define QM_COMMAND(result, name, parameters)
#define QM_EXTENSION_COMMAND(result, name, parameters)                                               \
  entries.name = reinterpret_cast<decltype(entries.name)>(machine().driver().GetProcAddress(#name)); \
  ASSERT_NE(entries.name, nullptr);
#include "api/commands.def"
  // Skips the core slots, whose pointers were never set. This relies on the command list naming
  // the core commands first.
  for (const SlotCall& slot : std::span(kSlots).subspan(qm::kCoreSlotCount)) {
    EXPECT_TRUE(slot.returnsCleanly(entries, 4)) << slot.name;
  }
}

TEST_F(EntriesTest, TheVectorKernelsRunOnAnyStack) {
  const DispatchTable& gl = Bind();
  // With the default matrices this triangle covers the whole window: its long edge runs from (-3,
  // -1) to (1, 3) and just touches the corner (-1, 1).
  const GLfloat corners[] = {-3, -1, 0, 1, -1, 0, 1, 3, 0};
  gl.glEnable(GL_LIGHT0);
  gl.glEnable(GL_NORMALIZE);
  gl.glVertexPointer(3, GL_FLOAT, 0, corners);
  gl.glEnableClientState(GL_VERTEX_ARRAY);
  for (uint32_t skew : kSkews) {
    for (bool lit : {false, true}) {
      (lit ? gl.glEnable : gl.glDisable)(GL_LIGHTING);
      (lit ? gl.glEnable : gl.glDisable)(GL_COLOR_MATERIAL);
      // Wipes the green of the previous round, which would otherwise hide a draw that did nothing.
      gl.glClear(GL_COLOR_BUFFER_BIT);
      EXPECT_TRUE(sim::CheckedCall(skew, gl.glColor4f, 0, 1, 0, 1));
      EXPECT_TRUE(sim::CheckedCall(skew, gl.glDrawArrays, GL_TRIANGLES, 0, 3));
      uint32_t pixel = 0;
      EXPECT_TRUE(sim::CheckedCall(skew, gl.glReadPixels, 16, 16, 1, 1, GL_BGR_EXT, GL_UNSIGNED_BYTE, &pixel));
      // Lit or not, the result is full green: the colour becomes the material, and the default
      // light shines straight along the default normal. Only three bytes are written, so the top
      // one keeps its zero.
      EXPECT_EQ(pixel, kGreen);
    }
  }
}
