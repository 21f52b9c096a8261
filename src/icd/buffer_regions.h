// GL_KTX_buffer_region: saving parts of the colour buffers in DirectDraw surfaces, and putting them back.
#pragma once

namespace qm {

struct DrawableCore;

// A drawable that gets no list has no regions.
void RegionListCreate(DrawableCore& core);
void RegionListDestroy(DrawableCore& core);

}  // namespace qm
