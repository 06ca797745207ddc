#pragma once
// The OpenGL ES 2.0 functions an interface object forwards to: the GL
// library's own, or another table (a recording one in tests).

#include "gfx/gles/GlesEntryPoints.h"

namespace Qorv::Graphics {

struct GlesCoreTable {
#define QORV_GLES_POINTER(result, name, parameters, arguments)                                     \
    result(GL_APIENTRY* name) parameters = nullptr;
    QORV_GLES20_CORE_FUNCTIONS(QORV_GLES_POINTER, QORV_GLES_POINTER, QORV_GLES_POINTER)
#undef QORV_GLES_POINTER
};

// The GL library's functions, linked directly.
const GlesCoreTable& PlatformGlesCoreTable();

} // namespace Qorv::Graphics
