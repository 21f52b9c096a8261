// Which pixel formats can be used in the present display mode.
#pragma once

#include <span>

#include "icd/direct_draw.h"
#include "os/win32.h"

namespace qm {

// Fits the descriptor's flags and channels to the display, and says whether the format is to be offered.
bool PfdMatchesMode(PIXELFORMATDESCRIPTOR& pfd, const DisplayFormat& display, bool rejectDeepDepth);

// Lists as many of the formats that suit the display as `list` holds, and gives their number.
int PfdFilterByMode(std::span<PIXELFORMATDESCRIPTOR> formats, std::span<const PIXELFORMATDESCRIPTOR*> list);

// Copies the usable format with this index, and gives the number of them; 0 when there is none to copy.
int DevRefreshPixelFormats(PIXELFORMATDESCRIPTOR* destination, int index);
void DevResetPixelFormats();

}  // namespace qm
