// The register values for the state of the fragment operations, one routine to a dirty group.
#pragma once

namespace qm {

struct GLContext;

// The test is enabled and has a buffer.
bool HwTestsStencil(const GLContext& ctx);

// Blending, the alpha test and dithering.
void HwValidateFragmentOps(GLContext& ctx);
void HwValidateFlatShading(GLContext& ctx);
void HwValidateDepthTest(GLContext& ctx);
void HwValidateStencil(GLContext& ctx);
void HwValidateColorMask(GLContext& ctx);

}  // namespace qm
