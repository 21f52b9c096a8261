// The tables that take unsigned-byte images to fragment colours. Each is built on first use after a validation.
#pragma once

#include "soft/pixel/pixel_state.h"

namespace qm {

// For colour components: the identity, or the colour transfer where that is needed.
const ByteToFloatTables& PixColorTables(GLContext& ctx);

// For colour indices: shift, offset and the four index-to-colour maps.
const ByteToFloatTables& PixIndexTables(GLContext& ctx);

}  // namespace qm
