// What the display lists need to know of the arguments of glLight, glLightModel and glMaterial.
#pragma once

#include "api/gl_types.h"

namespace qm {

// The number of values that a parameter carries, for the float and the integer form alike; -1 for any other name.
int ParamCountLight(GLenum pname);
int ParamCountLightModel(GLenum pname);
int ParamCountMaterial(GLenum pname);

// The error that glMaterial would record, or GL_NO_ERROR. The first value matters only for GL_SHININESS.
GLenum MaterialCheckArgs(GLenum face, GLenum pname, GLfloat firstValue);

// Turns the values of an accepted glMaterialiv parameter into those of glMaterialfv. Writes at most four.
void MaterialIntToFloat(GLenum pname, const GLint* values, GLfloat* out);

}  // namespace qm
