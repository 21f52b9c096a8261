// The machine that an input runs on, and what happens to its windows and contexts meanwhile. All is small, to be quick.
#include "fuzz/action.h"
#include "os/win32.h"

namespace fuzz {
namespace {

// --- Choices

// A few displays are wide, for long spans, and a few have a depth that the driver cannot draw in.
sim::DisplayMode AnyDisplayMode(Step& step) {
  // One mode in 32 takes a depth from the odd pair of 8 and 24 bits. The rest split between 32 and
  // 16.
  const int bits = step.OneIn(32) ? step.Pick({8, 24}) : step.Pick({32, 16});
  // 64 by 48 is listed twice, so two picks in five give it.
  return step.Pick<sim::DisplayMode>({{64, 48, bits}, {64, 48, bits}, {40, 30, bits}, {56, 56, bits}, {1280, 4, bits}});
}

sim::PixelFormat AnyPixelFormat(Step& step) {
  // A single draw of seven bits settles the whole format, and some fields share bits. Stencil
  // comes from bits 4 and 5, which also ask for 16 bits of depth unless bit 3 has already made it
  // 24, so a format with stencil has depth as well. Accum needs bit 5 and so implies stencil. A
  // choice of 96 sets bits 5 and 6: single buffered, no alpha, 16 bits of depth, stencil and
  // accum.
  const int choice = step.Below(128);
  const auto bit = [&](int n) { return (choice >> n & 1) != 0; };
  return {.doubleBuffer = bit(0) || bit(1),
          .alpha = bit(2),
          .depthBits = bit(3)             ? 24
                       : bit(4) || bit(5) ? 16
                                          : 0,
          .stencil = bit(4) || bit(5),
          .accum = bit(5) && bit(6)};
}

sim::Rect AnyRect(const Application& app, Step& step) {
  // Draws 0 to 12 take the default, so 13 windows in 16 are small and near the top left corner,
  // some of them partly off the display.
  switch (step.Below(16)) {
    case 13: return {0, 0, app.display.width, app.display.height};
    // Width and height may come out as 0 here, and the position may lie wholly outside the
    // display.
    case 14: return {step.Between(-70, 70), step.Between(-50, 50), step.Below(50), step.Below(50)};
    case 15:
      // Extreme spans: the second starts 900 pixels left of the display and still reaches 1148 to
      // its right. The last is empty and sits at -32000, where Windows puts minimized windows.
      return step.Pick<sim::Rect>(
          {{-3, 1, 1100, 2}, {-900, 0, 2048, 1}, {0, 0, 2100, 1}, {2, -2000, 2, 2100}, {-32000, -32000, 0, 0}});
    default: return {step.Between(-6, 20), step.Between(-6, 2), step.Between(8, 40), step.Between(8, 32)};
  }
}

std::vector<sim::RegistryValue> AnyRegistry(Step& step) {
  constexpr std::pair<const char*, const char*> kOptions[] = {
      {"TextureBits", "16"}, {"TextureBits", "32"}, {"TableFog", "On"}, {"TableFog", "Off"}, {"PageFlip", "Off"}};
  std::vector<sim::RegistryValue> values;
  for (const auto& [name, text] : kOptions) {
    // Each row is drawn by itself, so the list is often empty, and the same name can go in twice
    // with different texts, in the order of the table.
    if (step.OneIn(4)) values.push_back({"Software\\Korvane\\Quillmarsh\\OpenGL", name, text});
  }
  return values;
}

// The first is the likeliest.
template <class T, size_t kCount>
T& AnyOf(Step& step, std::array<T, kCount>& things) {
  // The one extra draw wraps round to index 0. With three things the draws are 0 to 3, and both 0
  // and 3 give the first, so it has two chances in four.
  return things[step.Below(kCount + 1) % kCount];
}

// --- Canvases and contexts

void Open(Application& app, Step& step, Canvas& canvas) {
  // WGL wants a context and the DC it is bound to to agree in their pixel format. Most canvases
  // therefore share the one chosen at boot, and one in eight draws its own, to try the mismatch.
  const sim::PixelFormat format = step.OneIn(8) ? AnyPixelFormat(step) : app.format;
  if (step.OneIn(10)) {
    const int width = step.Between(1, 40), height = step.Between(1, 32);
    // The canvas keeps a null window here, which is what Swap, Move, Message and CloseWindow test
    // before they touch one.
    canvas.dc = app.machine->MemoryDc(width, height, format);
  } else {
    // The frame is null unless Boot made one, and then this choice changes nothing.
    const HWND parent = step.OneIn(4) ? app.frame : nullptr;
    canvas.window = app.machine->OpenWindow({.rect = AnyRect(app, step), .format = format, .parent = parent});
    canvas.dc = app.machine->Dc(canvas.window);
  }
}

// Any context to any canvas, after making those that are missing.
void Bind(Application& app, Step& step, Context& context, Canvas& canvas) {
  // The DC has to come first, as wglCreateContext needs one.
  if (!canvas.dc) Open(app, step, canvas);
  if (!context.handle) {
    context = {wglCreateContext(canvas.dc)};
    // Lists are shared straight after creation, because wglShareLists wants a destination that has
    // no lists of its own yet. The first context is the source, so it is left out, and one in
    // three of the others stays apart.
    if (&context != &app.contexts[0] && !step.OneIn(3)) wglShareLists(app.contexts[0].handle, context.handle);
  }
  wglMakeCurrent(canvas.dc, context.handle);
}

void BindAny(Application& app, Step& step) {
  // The context is drawn in a statement of its own. C++ leaves the order of evaluating arguments
  // open, so two draws within one call could make the same input play differently under another
  // compiler.
  Context& context = AnyOf(step, app.contexts);
  Bind(app, step, context, AnyOf(step, app.canvases));
}

void Release(Application& app, Step& step) {
  wglMakeCurrent(nullptr, nullptr);
  // Up to two steps meet a thread without a current context, unless one of them binds again.
  PlaySteps(app, step.Below(3));
  BindAny(app, step);
}

void Share(Application& app, Step& step) {
  // Source and destination may turn out to be the same context or an empty handle, and the call is
  // made regardless.
  const HGLRC source = AnyOf(step, app.contexts).handle;
  wglShareLists(source, AnyOf(step, app.contexts).handle);
}

void DeleteContext(Application& app, Step& step) {
  Context& context = AnyOf(step, app.contexts);
  // The record is cleared only on success, so a context that could not be deleted keeps its
  // handle. Once cleared, the next Bind that draws it makes a new one.
  if (wglDeleteContext(context.handle)) context = {};
  // Deleting the current context leaves the thread without one, so another is bound before the
  // next step.
  if (!wglGetCurrentContext()) BindAny(app, step);
}

// A context that is current there stays so for a while.
void CloseWindow(Application& app, Step& step) {
  Canvas& canvas = AnyOf(step, app.canvases);
  if (canvas.window) app.machine->CloseWindow(canvas.window);
  // Forgetting the DC along with the window makes the next Bind open the canvas afresh.
  canvas = {};
  PlaySteps(app, step.Below(4));
  BindAny(app, step);
}

// --- Windows

void Swap(Application& app, Step& step) {
  if (const Canvas& canvas = AnyOf(step, app.canvases); canvas.window) SwapBuffers(canvas.dc);
}

void Move(Application& app, Step& step) {
  if (const HWND window = AnyOf(step, app.canvases).window) app.machine->MoveWindow(window, AnyRect(app, step));
}

void Activate(Application& app, Step& step) {
  // With no cover up, or a canvas that has no window, the handle is null and the step does
  // nothing.
  const HWND window = step.OneIn(3) ? app.cover : AnyOf(step, app.canvases).window;
  if (!window) return;
  app.machine->Raise(window);
  app.machine->Focus(window);
}

void Cover(Application& app, Step& step) {
  // There is one cover at most, so the old one goes before its handle is overwritten.
  if (app.cover) app.machine->CloseWindow(app.cover);
  const sim::Rect rect{step.Below(30), step.Below(20), step.Between(1, 20), step.Between(1, 20)};
  app.cover = app.machine->Cover(rect, step.OneIn(4) ? "KorvaneScreenSaver" : "Cover");
}

void Message(Application& app, Step& step) {
  const auto [message, wParam] = step.Pick<std::pair<UINT, WPARAM>>(
      {{WM_NCPAINT, 0}, {WM_NCPAINT, 0}, {WM_TIMER, 0}, {WM_SYSCOMMAND, SC_SCREENSAVE}});
  if (const HWND window = AnyOf(step, app.canvases).window) app.machine->Send(window, message, wParam);
}

// --- The machine

void ChangeMode(Application& app, Step& step) { app.machine->ChangeMode(app.display = AnyDisplayMode(step)); }

void LoseSurfaces(Application& app, Step&) { app.machine->LoseSurfaces(); }

void Suspend(Application& app, Step& step) {
  app.machine->Suspend();
  // Below(4) may give 0, and then the machine resumes at once.
  PlaySteps(app, step.Below(4));
  app.machine->Resume();
}

void LoseHardware(Application& app, Step& step) {
  app.machine->SetHardwareActive(false);
  // At least one step runs while the hardware is inactive, unlike in Suspend.
  PlaySteps(app, step.Between(1, 4));
  app.machine->SetHardwareActive(true);
}

void RunShortOfVideoMemory(Application& app, Step& step) {
  constexpr uint32_t kBlock = 2048;
  // The first amount goes from 0 to 22528 and the second from 0 to 6144, both in steps of 2048.
  // Both may be 0.
  const uint32_t first = step.Below(12) * kBlock, second = step.Below(4) * kBlock;
  app.machine->LeaveVideoMemory(first, second);
}

void Fail(Application& app, Step& step) {
  using enum sim::Call;
  const sim::Call kind = step.Pick({kAllocation, kAllocation, kEscape, kDirectDraw, kSystem});
  const int n = step.Between(1, 12);
  // Three faults in four are single ones, which are armed and left for later steps to run into.
  if (!step.OneIn(4)) return app.machine->faults().Fail(kind, n);
  app.machine->faults().Fail(kind, n, sim::Repeat::kFromThenOn);
  PlaySteps(app, step.Between(1, 4));
  // A lasting fault is lifted here, or it would go on into the rest of the input.
  app.machine->faults().Clear();
}

constexpr Action kEvents[] = {
    {"bind", 30, BindAny},
    {"release", 4, Release},
    {"share", 4, Share},
    {"delete a context", 8, DeleteContext},
    {"close a window", 4, CloseWindow},
    {"swap", 20, Swap},
    {"move", 24, Move},
    {"activate", 8, Activate},
    {"cover", 14, Cover},
    {"message", 8, Message},
    {"change the mode", 6, ChangeMode},
    {"lose the surfaces", 4, LoseSurfaces},
    {"suspend", 3, Suspend},
    {"lose the hardware", 3, LoseHardware},
    {"run short of video memory", 8, RunShortOfVideoMemory},
    {"fail", 20, Fail},
};

}  // namespace

// Only what has a row in the table is handed out, so a new event needs one there besides its
// function.
std::span<const Action> Events() { return kEvents; }

// The order matters. Display and format are chosen first, because AnyRect and Open read them. The
// machine must exist before any window, and the frame before Bind, which may open a canvas inside
// it. At the end the first context has been bound to the first canvas, and later contexts can
// share its lists.
void Boot(Application& app, Step& step) {
  app.display = AnyDisplayMode(step);
  app.format = AnyPixelFormat(step);
  app.arrayLength = step.OneIn(128) ? step.Between(2000, 2030) : step.Between(1, 40);
  app.machine.emplace(sim::MachineConfig{
      .display = app.display,
      .system = step.Pick({sim::kWindows98, sim::kWindows98, sim::kWindows95, sim::kWindowsNt4, sim::kWindows2000}),
      .cpu = step.Pick(sim::RunnableCpus()),
      .largestAllocation = 2 * sim::kMegabyte,
      .registry = AnyRegistry(step),
  });
  if (step.OneIn(4)) app.frame = app.machine->Cover({2, 1, 36, 28}, "Frame");
  Bind(app, step, app.contexts[0], app.canvases[0]);
}

}  // namespace fuzz
