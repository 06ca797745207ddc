#pragma once
// Compiling one shader stage through the GL ES interface object.

#include "gfx/gles/IOpenGLES20.h"

namespace Qorv::Graphics {

// Compiles the source made of `head` followed by `body`; a compile failure is
// logged with `what` and the shader is returned all the same (its program
// then fails to link). Returns the shader's GL name.
GLuint CompileGlesShader(
    IOpenGLES20& gl, GLenum stage, const char* head, const char* body, const char* what);

} // namespace Qorv::Graphics
