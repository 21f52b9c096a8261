// The OpenGL runtime as an application sees it. Extension commands can be called like any other: the runtime fetches
// their entries from the driver when a context is made current. Without a current context every command does nothing.
#pragma once

#include "api/gl_enums.h"
#include "api/gl_types.h"
#include "os/handles.h"

#define QM_COMMAND(result, name, parameters) result name parameters;
#include "api/commands.def"

using HGLRC = struct HGLRC__*;

HGLRC wglCreateContext(HDC dc);
// Releases the context first if it is current on this thread.
bool wglDeleteContext(HGLRC context);
// Releases the thread's current context, unless it is this one. A null context does no more than that.
bool wglMakeCurrent(HDC dc, HGLRC context);
HGLRC wglGetCurrentContext();
// `receiver` gives up its own lists and textures for those of `source`.
bool wglShareLists(HGLRC source, HGLRC receiver);
// The driver's own entry, which is called with GLAPIENTRY.
void* wglGetProcAddress(const char* name);
bool SwapBuffers(HDC dc);
