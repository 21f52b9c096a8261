// The lighting stage and its validation.
#pragma once

#include "geom/light/light_state.h"

namespace qm {

// Sets what the member initialisers cannot: the white light 0 and the derived materials. Colours start out scaled.
void LightInitDefaults(GLContext& ctx);

// Gives up every power table that the materials, the lights and the cache hold. Safe at any time after construction.
void LightStateFree(GLContext& ctx);

// For glPopAttrib, once the enables are back: restores the state and has colour material follow it.
void LightRestoreState(GLContext& ctx, const LightingState& saved);

// The lighting step of validation. Afterwards `lights.eyeSpaceLighting` says which inputs the stage needs.
void LightValidate(GLContext& ctx);

// Rebuilds the list of enabled lights and chooses each one's contribution routine.
void LightBuildList(GLContext& ctx);

// Takes the directional lights into object space again, after a change of the modelview inverse.
void LightTransformPositions(GLContext& ctx);

// Fills in the eye positions, eye normals and lit colours that the stages in force need, for the batch's vertices from
// `litCount` on, and raises `litCount` to `vertexCount`.
void LightVertexBatch(GLContext& ctx);

// Between glBegin and glEnd, lights the vertices given so far, before a material changes. Otherwise does nothing.
void LightQueuedVertices(GLContext& ctx);

}  // namespace qm
