/*
 * Keeps saved copies of a drawable's front and back buffers and blits them back on request. Each
 * drawable owns a linked list of regions, newest first, and each region owns one DirectDraw
 * surface. Creating or reading a region first makes its surface match the buffer, while drawing
 * uses the surface as it stands. Both copies turn the application's bottom-up rectangle into
 * top-down drawable coordinates, clip it against both ends, flush queued drawing and then blit.
 * The entry points that use the list search or change it under IcdMutexLock, and take
 * PrimarySectionLock after it.
 */
#include "icd/buffer_regions.h"

#include <optional>

#include "core/command.h"
#include "hw/validate.h"
#include "icd/buffer_kinds.h"
#include "icd/drawable.h"
#include "icd/escape.h"
#include "icd/locks.h"
#include "icd/memory.h"

namespace qm {

// The surface is as large as the buffer's, and holds each pixel at its drawable coordinates.
struct Region {
  ~Region() { ReleaseInterface(regionSurface); }

  Region* next = nullptr;
  GLuint key = 0;
  GLenum type = 0;
  IDirectDrawSurface* regionSurface = nullptr;
  // Width, height and bits describe regionSurface as it was last created. MatchBuffer compares
  // them with the buffer to decide whether the surface can be kept.
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;
};

struct RegionList {
  GLuint regionCount = 0;  // how many have been made, which is the newest key
  Region* first = nullptr;
};

namespace {

constexpr GLuint kNoRegion = 0xFFFFFFFF;
constexpr uint32_t kAmpleVideoMemory = 8 << 20;
// With the amount of video memory unknown, a display at least this wide is taken to leave no room for regions.
constexpr int kCrowdedWidthDeep = 800;  // above 16 bits per pixel
constexpr int kCrowdedWidth16 = 952;

// Only a buffer that is a DirectDraw surface can be saved, and depth and stencil never are.
BufferObject* BufferOf(DrawableCore& core, GLenum type) {
  BufferObject* buffer = type == GL_KTX_FRONT_REGION  ? &core.frontBuffer
                         : type == GL_KTX_BACK_REGION ? &core.backBuffer
                                                      : nullptr;
  return buffer && BufSurfaceOf(*buffer) ? buffer : nullptr;
}

// The link that points at the region, or null.
Region** FindRegion(DrawableCore& core, GLuint key) {
  if (!core.regionList) return nullptr;
  // Walks the links rather than the regions, so that a caller can unlink the result without
  // knowing its predecessor. With keys 3, 2, 1 in the list, looking for 2 gives the address of
  // region 3's next.
  Region** link = &core.regionList->first;
  while (*link && (*link)->key != key) link = &(*link)->next;
  return *link ? link : nullptr;
}

// The link is taken by reference: afterwards it points at the region that followed.
// RegionListDestroy relies on this to empty the list by removing the first region repeatedly.
void RemoveRegion(Region*& link) {
  Region* region = link;
  link = region->next;
  IcdDelete(region);
}

// Gives the region a surface like the buffer's, unless it has one.
bool MatchBuffer(Region& region, const BufferObject& buffer) {
  DDSURFACEDESC description = EmptySurfaceDesc();
  if (BufSurfaceOf(buffer)->GetSurfaceDesc(&description) != DD_OK) return false;
  const auto width = static_cast<int32_t>(description.dwWidth);
  const auto height = static_cast<int32_t>(description.dwHeight);
  // A surface that has been lost is replaced even when its size and depth still match. A
  // replacement does not carry over the pixels saved earlier.
  if (region.regionSurface && region.width == width && region.height == height && region.bits == buffer.bitsPerPixel &&
      region.regionSurface->IsLost() == DD_OK)
    return true;

  ReleaseInterface(region.regionSurface);
  // The pitch reported for the buffer belongs to that surface alone; DirectDraw chooses one for
  // the new surface.
  description.dwFlags &= ~DDSD_PITCH;
  // The description of the primary surface carries capabilities that a second surface cannot ask
  // for, so a plain offscreen one is requested. Other buffers pass their capabilities on.
  if (buffer.kind == BufferKind::kPrimary) description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  IDirectDrawSurface* surface = nullptr;
  if (DdObject()->CreateSurface(&description, &surface, nullptr) != DD_OK) return false;
  region.regionSurface = surface;
  region.width = width;
  region.height = height;
  region.bits = buffer.bitsPerPixel;
  return true;
}

// One end of a copy, in drawable coordinates with rows running downward. The application's numbers may be anything.
struct CopyEnd {
  // 64 bits wide, so that adding sizes and offsets to extreme 32-bit arguments cannot overflow.
  int64_t x;
  int64_t y;
  Rect bounds;     // the pixels that exist
  POINT offset{};  // from drawable coordinates to the surface's
};

struct Copy {
  RECT from;
  RECT to;
};

// OpenGL counts rows from the bottom and surfaces from the top. In a drawable 480 high, y = 10
// with height 100 starts at row 480 - 10 - 100 = 370. Widening the first operand makes the whole
// subtraction 64-bit.
int64_t TopRow(const DrawableCore& core, GLint y, GLsizei height) { return int64_t{core.coreHeight} - y - height; }

CopyEnd InRegion(const DrawableCore& core, const Region& region, GLint x, GLint y, GLsizei height) {
  return {x, TopRow(core, y, height), {0, 0, region.width, region.height}};
}

// The front buffer is the whole display, so its bounds are moved into drawable coordinates and cut
// to the drawable. If the window's origin is at x = -20 and the display starts at 0, the left
// bound becomes 20 and the hidden columns are not copied.
CopyEnd InBuffer(const DrawableCore& core, const BufferObject& buffer, GLint x, GLint y, GLsizei height) {
  const Drawable& drawable = *core.self;
  const bool isFront = buffer.kind == BufferKind::kPrimary;
  const POINT offset = isFront ? drawable.origin : POINT{};
  const Rect surface = isFront ? drawable.Display() : Rect{0, 0, buffer.width, buffer.height};
  return {x, TopRow(core, y, height),
          surface.MovedBy(-offset.x, -offset.y).Intersection({0, 0, core.coreWidth, core.coreHeight}), offset};
}

// Cuts both ends by the same amounts, so that nothing is stretched.
std::optional<Copy> ClipCopy(const CopyEnd& from, const CopyEnd& to, GLsizei width, GLsizei height) {
  // These four are offsets within the copied rectangle, not positions. With width 100, a source at
  // x = -10 against a left bound of 0 raises left to 10, and a target at x = 600 against a right
  // bound of 640 lowers right to 40, so both ends copy 30 columns.
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = width;
  int64_t bottom = height;
  for (const CopyEnd* end : {&from, &to}) {
    left = Max(left, end->bounds.left - end->x);
    top = Max(top, end->bounds.top - end->y);
    right = Min(right, end->bounds.right - end->x);
    bottom = Min(bottom, end->bounds.bottom - end->y);
  }
  // A zero or negative width or height ends here too, since left and top never fall below 0.
  if (left >= right || top >= bottom) return std::nullopt;

  const auto place = [&](const CopyEnd& end) {
    const int64_t x = end.x + end.offset.x;
    const int64_t y = end.y + end.offset.y;
    // Narrowing loses nothing here, because after clipping each edge lies within the bounds of its
    // own surface.
    return RECT{static_cast<LONG>(x + left), static_cast<LONG>(y + top), static_cast<LONG>(x + right),
                static_cast<LONG>(y + bottom)};
  };
  return Copy{place(from), place(to)};
}

}  // namespace

void RegionListCreate(DrawableCore& core) {
  if (core.regionList) return;
  core.regionList = IcdNew<RegionList>();
  // The DirectDraw reference is taken only when a list exists, and RegionListDestroy gives it back
  // under the same condition, which keeps the two balanced.
  if (core.regionList) DdAcquireDirectDraw();
}

void RegionListDestroy(DrawableCore& core) {
  if (!core.regionList) return;
  while (core.regionList->first) RemoveRegion(core.regionList->first);
  // The regions have to go before DdReleaseDirectDraw, because their surfaces were created from
  // that DirectDraw object.
  IcdDelete(core.regionList);
  core.regionList = nullptr;
  DdReleaseDirectDraw();
}

GLuint GLAPIENTRY glNewBufferRegion(GLenum type) {
  GLContext& ctx = CurrentContext();
  RegionList* list = ctx.drawable->regionList;
  IcdMutexLock lock;
  // GL_KTX_Z_REGION passes this test, but BufferOf finds no buffer for it, so that request ends in
  // kNoRegion as well.
  if (type > GL_KTX_Z_REGION || !list) return kNoRegion;
  Region* region = IcdNew<Region>();
  if (!region) return kNoRegion;
  // Keys start at 1, and neither deletion nor failure lowers the count. If making region 5 fails,
  // the next one gets key 6.
  region->key = ++list->regionCount;
  region->type = type;
  region->next = list->first;
  list->first = region;

  PrimarySectionLock primaryLock;
  const BufferObject* buffer = BufferOf(*ctx.drawable, type);
  if (buffer && MatchBuffer(*region, *buffer)) return region->key;
  // The new region is still the first in the list, since IcdMutex has been held since it was
  // linked.
  RemoveRegion(list->first);
  HwMarkStateInvalid(ctx);
  return kNoRegion;
}

void GLAPIENTRY glDeleteBufferRegion(GLuint key) {
  IcdMutexLock lock;
  if (Region** link = FindRegion(*CurrentContext().drawable, key)) RemoveRegion(*link);
}

void GLAPIENTRY glReadBufferRegion(GLuint key, GLint x, GLint y, GLsizei width, GLsizei height) {
  GLContext& ctx = CurrentContext();
  DrawableCore& core = *ctx.drawable;
  IcdMutexLock lock;
  PrimarySectionLock primaryLock;
  Region** link = FindRegion(core, key);
  const BufferObject* buffer = link ? BufferOf(core, (*link)->type) : nullptr;
  if (!buffer) return;

  Region& region = **link;
  // The buffer may have changed size or depth since the last read. If no matching surface can be
  // made, the region is removed and its key stops working.
  if (!MatchBuffer(region, *buffer)) {
    RemoveRegion(*link);
    return HwMarkStateInvalid(ctx);
  }
  auto copy = ClipCopy(InBuffer(core, *buffer, x, y, height), InRegion(core, region, x, y, height), width, height);
  if (!copy) return;
  // Drawing still in the command buffer has to be submitted before the blit, or the copy would
  // miss it. An empty copy returns before this and costs no flush.
  ctx.procs.flush(ctx);
  region.regionSurface->Blt(&copy->to, BufSurfaceOf(*buffer), &copy->from, DDBLT_ASYNC, nullptr);
}

void GLAPIENTRY glDrawBufferRegion(GLuint key, GLint x, GLint y, GLsizei width, GLsizei height, GLint xDest,
                                   GLint yDest) {
  GLContext& ctx = CurrentContext();
  DrawableCore& core = *ctx.drawable;
  IcdMutexLock lock;
  PrimarySectionLock primaryLock;
  Region** link = FindRegion(core, key);
  const BufferObject* buffer = link ? BufferOf(core, (*link)->type) : nullptr;
  // MatchBuffer is not used here, because a new surface would lose the very pixels to be restored.
  // A region of another depth is ignored instead, and a difference in size is left to the
  // clipping.
  if (!buffer || buffer->bitsPerPixel != (*link)->bits) return;

  const Region& region = **link;
  auto copy =
      ClipCopy(InRegion(core, region, x, y, height), InBuffer(core, *buffer, xDest, yDest, height), width, height);
  if (!copy) return;
  ctx.procs.flush(ctx);
  if (buffer->kind == BufferKind::kPrimary)
    SurfBltToPrimary(*core.self, copy->to, region.regionSurface, &copy->from, DDBLT_ASYNC, nullptr);
  else
    BufSurfaceOf(*buffer)->Blt(&copy->to, region.regionSurface, &copy->from, DDBLT_ASYNC, nullptr);
}

// Ample memory answers yes whatever the capability says, and a smaller known amount leaves the
// answer to the capability. With the amount unknown, a display 800 wide is refused at 32 bits, but
// at 16 bits it stays below 952 and the capability decides.
GLuint GLAPIENTRY glBufferRegionEnabled() {
  GLContext& ctx = CurrentContext();
  if (const auto videoMemory = EscQueryTwoValues(ctx)) {
    if (*videoMemory >= kAmpleVideoMemory) return GL_TRUE;
  } else {
    int width = 0;
    int height = 0;
    int bits = 0;
    ctx.services.getDrawableDims(ctx, width, height, bits);
    if (width >= (bits > 16 ? kCrowdedWidthDeep : kCrowdedWidth16)) return GL_FALSE;
  }
  return ctx.capabilities.Has(Capability::kBufferRegions);
}

}  // namespace qm
