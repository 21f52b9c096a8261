// The texture filters, and the choice between magnification and minification.
#pragma once

#include "soft/texture/sampler_state.h"

namespace qm {

// Fills in all of the sampler that follows from the parameters of its texture.
void SwTexPickFilters(SwSampler& sampler);

}  // namespace qm
