/*
 * Works out which part of a window can be seen, by asking the simulated desktop afresh at each
 * call. GetClipList notes the desktop's arrangement number when it writes a list, but not when it
 * is only asked for the size; IsClipListChanged compares that number with the present one.
 */
#include "sim/ddraw/clipper.h"

namespace sim {

Region DdClipper::VisiblePart(System& system, const RECT& rect) const {
  return system.desktop.VisibleRegion(window_).Intersection(Region(rect));
}

HRESULT DdClipper::GetClipList(RECT* within, RGNDATA* list, DWORD* size) {
  LockedSystem system;
  if (const HRESULT error = Enter(*system, "GetClipList")) return error;
  if (!window_) return DDERR_NOCLIPLIST;
  const Region visible = within ? VisiblePart(*system, *within) : system->desktop.VisibleRegion(window_);
  if (list) {
    if (*size < visible.DataSize()) return DDERR_REGIONTOOSMALL;
    visible.WriteData(list);
    arrangementRead_ = system->desktop.Arrangement();
  }
  *size = visible.DataSize();
  return DD_OK;
}

HRESULT DdClipper::IsClipListChanged(BOOL* changed) {
  LockedSystem system;
  if (const HRESULT error = Enter(*system, "IsClipListChanged")) return error;
  *changed = arrangementRead_ != system->desktop.Arrangement();
  return DD_OK;
}

HRESULT DdClipper::SetHWnd(DWORD, HWND window) {
  LockedSystem system;
  if (window) {
    if (const HRESULT error = Enter(*system, "SetHWnd")) return error;
    if (!system->desktop.Find(window)) return DDERR_INVALIDPARAMS;
  } else if (!ExpectAlive("SetHWnd")) {
    return DDERR_GENERIC;
  }
  window_ = window;
  // An empty arrangementRead_ differs from every number, so IsClipListChanged says yes until a
  // list is read for the new window.
  arrangementRead_.reset();
  return DD_OK;
}

}  // namespace sim
