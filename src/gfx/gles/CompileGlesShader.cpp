/*
 * Compiles one shader stage from two null-terminated strings taken in order, and logs a failed
 * compile without reporting it to the caller.
 */
#include "gfx/gles/CompileGlesShader.h"

#include "core/trace/TracePoint.h"

namespace Qorv::Graphics {

GLuint CompileGlesShader(
    IOpenGLES20& gl, GLenum stage, const char* head, const char* body, const char* what)
{
    const GLuint shader = gl.glCreateShader(stage);
    const char* sources[] = {head, body};
    gl.glShaderSource(shader, 2, sources, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        // The zeroed buffer keeps the log terminated and cuts it to 1023 characters.
        char log[1024] = {};
        gl.glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        QORV_TRACE_ERROR("Gfx", "%s shader does not compile: %s", what, log);
    }
    return shader;
}

} // namespace Qorv::Graphics
