// The derived state of the two material faces, and colour material.
#pragma once

#include "geom/light/light_state.h"

namespace qm {

// Stores the values of one accepted glMaterialfv parameter, scaling the emission, and tells what changed.
MaterialChanges MaterialStore(MaterialParams& params, GLenum pname, const GLfloat* values);

// Brings both derived materials and the enabled lights' products in line with `lighting.materials`.
void LightMaterialUpdate(GLContext& ctx, MaterialChanges front, MaterialChanges back);
void LightMaterialUpdateFace(GLContext& ctx, MaterialFace face, MaterialChanges changes);
void LightMaterialProducts(GLContext& ctx, MaterialChanges front, MaterialChanges back);

// Sets a face's shininess to a table's exponent and makes the face use that table, with a reference of its own.
void LightMaterialUseTable(GLContext& ctx, MaterialFace face, SpecTable& table);

// Installs the colour-changed hook for the colour-material state. The hook does nothing while that is off.
void LightChooseColorMaterialProc(GLContext& ctx);

}  // namespace qm
