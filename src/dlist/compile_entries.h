// The compile entries that do more than keep their arguments: they check them, or capture client data.
#pragma once

#include <type_traits>

#include "api/dispatch_table.h"

namespace qm {

// Declares ListCompileName with the signature of glName.
#define QM_COMPILE_ENTRY(Name) std::remove_pointer_t<decltype(DispatchTable::gl##Name)> ListCompile##Name

// call.cpp
QM_COMPILE_ENTRY(CallList);
QM_COMPILE_ENTRY(CallLists);

// client_data.cpp
QM_COMPILE_ENTRY(Bitmap);
QM_COMPILE_ENTRY(PolygonStipple);
QM_COMPILE_ENTRY(DrawPixels);
QM_COMPILE_ENTRY(Map1f);
QM_COMPILE_ENTRY(Map1d);
QM_COMPILE_ENTRY(Map2f);
QM_COMPILE_ENTRY(Map2d);
QM_COMPILE_ENTRY(PixelMapfv);
QM_COMPILE_ENTRY(PixelMapuiv);
QM_COMPILE_ENTRY(PixelMapusv);
QM_COMPILE_ENTRY(PrioritizeTextures);

// textures.cpp
QM_COMPILE_ENTRY(TexImage1D);
QM_COMPILE_ENTRY(TexImage2D);
QM_COMPILE_ENTRY(TexSubImage1D);
QM_COMPILE_ENTRY(TexSubImage2D);
QM_COMPILE_ENTRY(ColorTableEXT);
QM_COMPILE_ENTRY(ColorSubTableEXT);
QM_COMPILE_ENTRY(CompressedTexImage2DARB);
QM_COMPILE_ENTRY(CompressedTexSubImage2DARB);

// material_merge.cpp
QM_COMPILE_ENTRY(Materialf);
QM_COMPILE_ENTRY(Materialfv);
QM_COMPILE_ENTRY(Materiali);
QM_COMPILE_ENTRY(Materialiv);

#undef QM_COMPILE_ENTRY

}  // namespace qm
