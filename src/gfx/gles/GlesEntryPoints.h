#pragma once
// The GL ES entry points of the interface object, in slot order, as X-macro
// lists: X(result, name, (parameters), (arguments)).

// Signatures as in the Khronos GL ES 2.0, 3.0 and extension headers.
// clang-format off

#include <GLES3/gl3.h>

#include <GLES2/gl2ext.h>

// OpenGL ES 2.0 core (142). X forwards unchanged; A selects the pending texture unit
// first; S does more (texture binding cache, attribute-array filter).
#define QORV_GLES20_CORE_FUNCTIONS(X, A, S) \
    S(void, glActiveTexture, (GLenum texture), (texture)) \
    X(void, glAttachShader, (GLuint program, GLuint shader), (program, shader)) \
    X(void, glBindAttribLocation, (GLuint program, GLuint index, const GLchar *name), (program, index, name)) \
    X(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer)) \
    X(void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer)) \
    X(void, glBindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer)) \
    S(void, glBindTexture, (GLenum target, GLuint texture), (target, texture)) \
    X(void, glBlendColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
    X(void, glBlendEquation, (GLenum mode), (mode)) \
    X(void, glBlendEquationSeparate, (GLenum modeRGB, GLenum modeAlpha), (modeRGB, modeAlpha)) \
    X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor)) \
    X(void, glBlendFuncSeparate, (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha), (sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha)) \
    X(void, glBufferData, (GLenum target, GLsizeiptr size, const void *data, GLenum usage), (target, size, data, usage)) \
    X(void, glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void *data), (target, offset, size, data)) \
    X(GLenum, glCheckFramebufferStatus, (GLenum target), (target)) \
    X(void, glClear, (GLbitfield mask), (mask)) \
    X(void, glClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
    X(void, glClearDepthf, (GLfloat d), (d)) \
    X(void, glClearStencil, (GLint s), (s)) \
    X(void, glColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha), (red, green, blue, alpha)) \
    X(void, glCompileShader, (GLuint shader), (shader)) \
    A(void, glCompressedTexImage2D, (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border, GLsizei imageSize, const void *data), (target, level, internalformat, width, height, border, imageSize, data)) \
    X(void, glCompressedTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLsizei imageSize, const void *data), (target, level, xoffset, yoffset, width, height, format, imageSize, data)) \
    X(void, glCopyTexImage2D, (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLsizei height, GLint border), (target, level, internalformat, x, y, width, height, border)) \
    X(void, glCopyTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height), (target, level, xoffset, yoffset, x, y, width, height)) \
    X(GLuint, glCreateProgram, (void), ()) \
    X(GLuint, glCreateShader, (GLenum type), (type)) \
    X(void, glCullFace, (GLenum mode), (mode)) \
    X(void, glDeleteBuffers, (GLsizei n, const GLuint *buffers), (n, buffers)) \
    X(void, glDeleteFramebuffers, (GLsizei n, const GLuint *framebuffers), (n, framebuffers)) \
    X(void, glDeleteProgram, (GLuint program), (program)) \
    X(void, glDeleteRenderbuffers, (GLsizei n, const GLuint *renderbuffers), (n, renderbuffers)) \
    X(void, glDeleteShader, (GLuint shader), (shader)) \
    S(void, glDeleteTextures, (GLsizei n, const GLuint *textures), (n, textures)) \
    X(void, glDepthFunc, (GLenum func), (func)) \
    X(void, glDepthMask, (GLboolean flag), (flag)) \
    X(void, glDepthRangef, (GLfloat n, GLfloat f), (n, f)) \
    X(void, glDetachShader, (GLuint program, GLuint shader), (program, shader)) \
    X(void, glDisable, (GLenum cap), (cap)) \
    S(void, glDisableVertexAttribArray, (GLuint index), (index)) \
    X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count)) \
    X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void *indices), (mode, count, type, indices)) \
    X(void, glEnable, (GLenum cap), (cap)) \
    S(void, glEnableVertexAttribArray, (GLuint index), (index)) \
    X(void, glFinish, (void), ()) \
    X(void, glFlush, (void), ()) \
    X(void, glFramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer), (target, attachment, renderbuffertarget, renderbuffer)) \
    X(void, glFramebufferTexture2D, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level), (target, attachment, textarget, texture, level)) \
    X(void, glFrontFace, (GLenum mode), (mode)) \
    X(void, glGenBuffers, (GLsizei n, GLuint *buffers), (n, buffers)) \
    X(void, glGenerateMipmap, (GLenum target), (target)) \
    X(void, glGenFramebuffers, (GLsizei n, GLuint *framebuffers), (n, framebuffers)) \
    X(void, glGenRenderbuffers, (GLsizei n, GLuint *renderbuffers), (n, renderbuffers)) \
    X(void, glGenTextures, (GLsizei n, GLuint *textures), (n, textures)) \
    X(void, glGetActiveAttrib, (GLuint program, GLuint index, GLsizei bufSize, GLsizei *length, GLint *size, GLenum *type, GLchar *name), (program, index, bufSize, length, size, type, name)) \
    X(void, glGetActiveUniform, (GLuint program, GLuint index, GLsizei bufSize, GLsizei *length, GLint *size, GLenum *type, GLchar *name), (program, index, bufSize, length, size, type, name)) \
    X(void, glGetAttachedShaders, (GLuint program, GLsizei maxCount, GLsizei *count, GLuint *shaders), (program, maxCount, count, shaders)) \
    X(GLint, glGetAttribLocation, (GLuint program, const GLchar *name), (program, name)) \
    X(void, glGetBooleanv, (GLenum pname, GLboolean *data), (pname, data)) \
    X(void, glGetBufferParameteriv, (GLenum target, GLenum pname, GLint *params), (target, pname, params)) \
    X(GLenum, glGetError, (void), ()) \
    X(void, glGetFloatv, (GLenum pname, GLfloat *data), (pname, data)) \
    X(void, glGetFramebufferAttachmentParameteriv, (GLenum target, GLenum attachment, GLenum pname, GLint *params), (target, attachment, pname, params)) \
    X(void, glGetIntegerv, (GLenum pname, GLint *data), (pname, data)) \
    X(void, glGetProgramiv, (GLuint program, GLenum pname, GLint *params), (program, pname, params)) \
    X(void, glGetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei *length, GLchar *infoLog), (program, bufSize, length, infoLog)) \
    X(void, glGetRenderbufferParameteriv, (GLenum target, GLenum pname, GLint *params), (target, pname, params)) \
    X(void, glGetShaderiv, (GLuint shader, GLenum pname, GLint *params), (shader, pname, params)) \
    X(void, glGetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei *length, GLchar *infoLog), (shader, bufSize, length, infoLog)) \
    X(void, glGetShaderPrecisionFormat, (GLenum shadertype, GLenum precisiontype, GLint *range, GLint *precision), (shadertype, precisiontype, range, precision)) \
    X(void, glGetShaderSource, (GLuint shader, GLsizei bufSize, GLsizei *length, GLchar *source), (shader, bufSize, length, source)) \
    X(const GLubyte *, glGetString, (GLenum name), (name)) \
    X(void, glGetTexParameterfv, (GLenum target, GLenum pname, GLfloat *params), (target, pname, params)) \
    X(void, glGetTexParameteriv, (GLenum target, GLenum pname, GLint *params), (target, pname, params)) \
    X(void, glGetUniformfv, (GLuint program, GLint location, GLfloat *params), (program, location, params)) \
    X(void, glGetUniformiv, (GLuint program, GLint location, GLint *params), (program, location, params)) \
    X(GLint, glGetUniformLocation, (GLuint program, const GLchar *name), (program, name)) \
    X(void, glGetVertexAttribfv, (GLuint index, GLenum pname, GLfloat *params), (index, pname, params)) \
    X(void, glGetVertexAttribiv, (GLuint index, GLenum pname, GLint *params), (index, pname, params)) \
    X(void, glGetVertexAttribPointerv, (GLuint index, GLenum pname, void **pointer), (index, pname, pointer)) \
    X(void, glHint, (GLenum target, GLenum mode), (target, mode)) \
    X(GLboolean, glIsBuffer, (GLuint buffer), (buffer)) \
    X(GLboolean, glIsEnabled, (GLenum cap), (cap)) \
    X(GLboolean, glIsFramebuffer, (GLuint framebuffer), (framebuffer)) \
    X(GLboolean, glIsProgram, (GLuint program), (program)) \
    X(GLboolean, glIsRenderbuffer, (GLuint renderbuffer), (renderbuffer)) \
    X(GLboolean, glIsShader, (GLuint shader), (shader)) \
    X(GLboolean, glIsTexture, (GLuint texture), (texture)) \
    X(void, glLineWidth, (GLfloat width), (width)) \
    X(void, glLinkProgram, (GLuint program), (program)) \
    X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param)) \
    X(void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units)) \
    X(void, glReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void *pixels), (x, y, width, height, format, type, pixels)) \
    X(void, glReleaseShaderCompiler, (void), ()) \
    X(void, glRenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height), (target, internalformat, width, height)) \
    X(void, glSampleCoverage, (GLfloat value, GLboolean invert), (value, invert)) \
    X(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
    X(void, glShaderBinary, (GLsizei count, const GLuint *shaders, GLenum binaryFormat, const void *binary, GLsizei length), (count, shaders, binaryFormat, binary, length)) \
    X(void, glShaderSource, (GLuint shader, GLsizei count, const GLchar *const*string, const GLint *length), (shader, count, string, length)) \
    X(void, glStencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask)) \
    X(void, glStencilFuncSeparate, (GLenum face, GLenum func, GLint ref, GLuint mask), (face, func, ref, mask)) \
    X(void, glStencilMask, (GLuint mask), (mask)) \
    X(void, glStencilMaskSeparate, (GLenum face, GLuint mask), (face, mask)) \
    X(void, glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass)) \
    X(void, glStencilOpSeparate, (GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass), (face, sfail, dpfail, dppass)) \
    A(void, glTexImage2D, (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void *pixels), (target, level, internalformat, width, height, border, format, type, pixels)) \
    A(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param)) \
    A(void, glTexParameterfv, (GLenum target, GLenum pname, const GLfloat *params), (target, pname, params)) \
    A(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
    A(void, glTexParameteriv, (GLenum target, GLenum pname, const GLint *params), (target, pname, params)) \
    A(void, glTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, const void *pixels), (target, level, xoffset, yoffset, width, height, format, type, pixels)) \
    X(void, glUniform1f, (GLint location, GLfloat v0), (location, v0)) \
    X(void, glUniform1fv, (GLint location, GLsizei count, const GLfloat *value), (location, count, value)) \
    X(void, glUniform1i, (GLint location, GLint v0), (location, v0)) \
    X(void, glUniform1iv, (GLint location, GLsizei count, const GLint *value), (location, count, value)) \
    X(void, glUniform2f, (GLint location, GLfloat v0, GLfloat v1), (location, v0, v1)) \
    X(void, glUniform2fv, (GLint location, GLsizei count, const GLfloat *value), (location, count, value)) \
    X(void, glUniform2i, (GLint location, GLint v0, GLint v1), (location, v0, v1)) \
    X(void, glUniform2iv, (GLint location, GLsizei count, const GLint *value), (location, count, value)) \
    X(void, glUniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2), (location, v0, v1, v2)) \
    X(void, glUniform3fv, (GLint location, GLsizei count, const GLfloat *value), (location, count, value)) \
    X(void, glUniform3i, (GLint location, GLint v0, GLint v1, GLint v2), (location, v0, v1, v2)) \
    X(void, glUniform3iv, (GLint location, GLsizei count, const GLint *value), (location, count, value)) \
    X(void, glUniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3), (location, v0, v1, v2, v3)) \
    X(void, glUniform4fv, (GLint location, GLsizei count, const GLfloat *value), (location, count, value)) \
    X(void, glUniform4i, (GLint location, GLint v0, GLint v1, GLint v2, GLint v3), (location, v0, v1, v2, v3)) \
    X(void, glUniform4iv, (GLint location, GLsizei count, const GLint *value), (location, count, value)) \
    X(void, glUniformMatrix2fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glUniformMatrix3fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glUniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glUseProgram, (GLuint program), (program)) \
    X(void, glValidateProgram, (GLuint program), (program)) \
    X(void, glVertexAttrib1f, (GLuint index, GLfloat x), (index, x)) \
    X(void, glVertexAttrib1fv, (GLuint index, const GLfloat *v), (index, v)) \
    X(void, glVertexAttrib2f, (GLuint index, GLfloat x, GLfloat y), (index, x, y)) \
    X(void, glVertexAttrib2fv, (GLuint index, const GLfloat *v), (index, v)) \
    X(void, glVertexAttrib3f, (GLuint index, GLfloat x, GLfloat y, GLfloat z), (index, x, y, z)) \
    X(void, glVertexAttrib3fv, (GLuint index, const GLfloat *v), (index, v)) \
    X(void, glVertexAttrib4f, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w), (index, x, y, z, w)) \
    X(void, glVertexAttrib4fv, (GLuint index, const GLfloat *v), (index, v)) \
    X(void, glVertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void *pointer), (index, size, type, normalized, stride, pointer)) \
    X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

// Added by OpenGL ES 3.0 (104); the interface object implements them as no-ops.
#define QORV_GLES30_FUNCTIONS(X) \
    X(void, glReadBuffer, (GLenum src), (src)) \
    X(void, glDrawRangeElements, (GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void *indices), (mode, start, end, count, type, indices)) \
    X(void, glTexImage3D, (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLsizei depth, GLint border, GLenum format, GLenum type, const void *pixels), (target, level, internalformat, width, height, depth, border, format, type, pixels)) \
    X(void, glTexSubImage3D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset, GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLenum type, const void *pixels), (target, level, xoffset, yoffset, zoffset, width, height, depth, format, type, pixels)) \
    X(void, glCopyTexSubImage3D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset, GLint x, GLint y, GLsizei width, GLsizei height), (target, level, xoffset, yoffset, zoffset, x, y, width, height)) \
    X(void, glCompressedTexImage3D, (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLsizei depth, GLint border, GLsizei imageSize, const void *data), (target, level, internalformat, width, height, depth, border, imageSize, data)) \
    X(void, glCompressedTexSubImage3D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset, GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLsizei imageSize, const void *data), (target, level, xoffset, yoffset, zoffset, width, height, depth, format, imageSize, data)) \
    X(void, glGenQueries, (GLsizei n, GLuint *ids), (n, ids)) \
    X(void, glDeleteQueries, (GLsizei n, const GLuint *ids), (n, ids)) \
    X(GLboolean, glIsQuery, (GLuint id), (id)) \
    X(void, glBeginQuery, (GLenum target, GLuint id), (target, id)) \
    X(void, glEndQuery, (GLenum target), (target)) \
    X(void, glGetQueryiv, (GLenum target, GLenum pname, GLint *params), (target, pname, params)) \
    X(void, glGetQueryObjectuiv, (GLuint id, GLenum pname, GLuint *params), (id, pname, params)) \
    X(GLboolean, glUnmapBuffer, (GLenum target), (target)) \
    X(void, glGetBufferPointerv, (GLenum target, GLenum pname, void **params), (target, pname, params)) \
    X(void, glDrawBuffers, (GLsizei n, const GLenum *bufs), (n, bufs)) \
    X(void, glUniformMatrix2x3fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glUniformMatrix3x2fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glUniformMatrix2x4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glUniformMatrix4x2fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glUniformMatrix3x4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glUniformMatrix4x3fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glBlitFramebuffer, (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter), (srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter)) \
    X(void, glRenderbufferStorageMultisample, (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height), (target, samples, internalformat, width, height)) \
    X(void, glFramebufferTextureLayer, (GLenum target, GLenum attachment, GLuint texture, GLint level, GLint layer), (target, attachment, texture, level, layer)) \
    X(void *, glMapBufferRange, (GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access), (target, offset, length, access)) \
    X(void, glFlushMappedBufferRange, (GLenum target, GLintptr offset, GLsizeiptr length), (target, offset, length)) \
    X(void, glBindVertexArray, (GLuint array), (array)) \
    X(void, glDeleteVertexArrays, (GLsizei n, const GLuint *arrays), (n, arrays)) \
    X(void, glGenVertexArrays, (GLsizei n, GLuint *arrays), (n, arrays)) \
    X(GLboolean, glIsVertexArray, (GLuint array), (array)) \
    X(void, glGetIntegeri_v, (GLenum target, GLuint index, GLint *data), (target, index, data)) \
    X(void, glBeginTransformFeedback, (GLenum primitiveMode), (primitiveMode)) \
    X(void, glEndTransformFeedback, (void), ()) \
    X(void, glBindBufferRange, (GLenum target, GLuint index, GLuint buffer, GLintptr offset, GLsizeiptr size), (target, index, buffer, offset, size)) \
    X(void, glBindBufferBase, (GLenum target, GLuint index, GLuint buffer), (target, index, buffer)) \
    X(void, glTransformFeedbackVaryings, (GLuint program, GLsizei count, const GLchar *const*varyings, GLenum bufferMode), (program, count, varyings, bufferMode)) \
    X(void, glGetTransformFeedbackVarying, (GLuint program, GLuint index, GLsizei bufSize, GLsizei *length, GLsizei *size, GLenum *type, GLchar *name), (program, index, bufSize, length, size, type, name)) \
    X(void, glVertexAttribIPointer, (GLuint index, GLint size, GLenum type, GLsizei stride, const void *pointer), (index, size, type, stride, pointer)) \
    X(void, glGetVertexAttribIiv, (GLuint index, GLenum pname, GLint *params), (index, pname, params)) \
    X(void, glGetVertexAttribIuiv, (GLuint index, GLenum pname, GLuint *params), (index, pname, params)) \
    X(void, glVertexAttribI4i, (GLuint index, GLint x, GLint y, GLint z, GLint w), (index, x, y, z, w)) \
    X(void, glVertexAttribI4ui, (GLuint index, GLuint x, GLuint y, GLuint z, GLuint w), (index, x, y, z, w)) \
    X(void, glVertexAttribI4iv, (GLuint index, const GLint *v), (index, v)) \
    X(void, glVertexAttribI4uiv, (GLuint index, const GLuint *v), (index, v)) \
    X(void, glGetUniformuiv, (GLuint program, GLint location, GLuint *params), (program, location, params)) \
    X(GLint, glGetFragDataLocation, (GLuint program, const GLchar *name), (program, name)) \
    X(void, glUniform1ui, (GLint location, GLuint v0), (location, v0)) \
    X(void, glUniform2ui, (GLint location, GLuint v0, GLuint v1), (location, v0, v1)) \
    X(void, glUniform3ui, (GLint location, GLuint v0, GLuint v1, GLuint v2), (location, v0, v1, v2)) \
    X(void, glUniform4ui, (GLint location, GLuint v0, GLuint v1, GLuint v2, GLuint v3), (location, v0, v1, v2, v3)) \
    X(void, glUniform1uiv, (GLint location, GLsizei count, const GLuint *value), (location, count, value)) \
    X(void, glUniform2uiv, (GLint location, GLsizei count, const GLuint *value), (location, count, value)) \
    X(void, glUniform3uiv, (GLint location, GLsizei count, const GLuint *value), (location, count, value)) \
    X(void, glUniform4uiv, (GLint location, GLsizei count, const GLuint *value), (location, count, value)) \
    X(void, glClearBufferiv, (GLenum buffer, GLint drawbuffer, const GLint *value), (buffer, drawbuffer, value)) \
    X(void, glClearBufferuiv, (GLenum buffer, GLint drawbuffer, const GLuint *value), (buffer, drawbuffer, value)) \
    X(void, glClearBufferfv, (GLenum buffer, GLint drawbuffer, const GLfloat *value), (buffer, drawbuffer, value)) \
    X(void, glClearBufferfi, (GLenum buffer, GLint drawbuffer, GLfloat depth, GLint stencil), (buffer, drawbuffer, depth, stencil)) \
    X(const GLubyte *, glGetStringi, (GLenum name, GLuint index), (name, index)) \
    X(void, glCopyBufferSubData, (GLenum readTarget, GLenum writeTarget, GLintptr readOffset, GLintptr writeOffset, GLsizeiptr size), (readTarget, writeTarget, readOffset, writeOffset, size)) \
    X(void, glGetUniformIndices, (GLuint program, GLsizei uniformCount, const GLchar *const*uniformNames, GLuint *uniformIndices), (program, uniformCount, uniformNames, uniformIndices)) \
    X(void, glGetActiveUniformsiv, (GLuint program, GLsizei uniformCount, const GLuint *uniformIndices, GLenum pname, GLint *params), (program, uniformCount, uniformIndices, pname, params)) \
    X(GLuint, glGetUniformBlockIndex, (GLuint program, const GLchar *uniformBlockName), (program, uniformBlockName)) \
    X(void, glGetActiveUniformBlockiv, (GLuint program, GLuint uniformBlockIndex, GLenum pname, GLint *params), (program, uniformBlockIndex, pname, params)) \
    X(void, glGetActiveUniformBlockName, (GLuint program, GLuint uniformBlockIndex, GLsizei bufSize, GLsizei *length, GLchar *uniformBlockName), (program, uniformBlockIndex, bufSize, length, uniformBlockName)) \
    X(void, glUniformBlockBinding, (GLuint program, GLuint uniformBlockIndex, GLuint uniformBlockBinding), (program, uniformBlockIndex, uniformBlockBinding)) \
    X(void, glDrawArraysInstanced, (GLenum mode, GLint first, GLsizei count, GLsizei instancecount), (mode, first, count, instancecount)) \
    X(void, glDrawElementsInstanced, (GLenum mode, GLsizei count, GLenum type, const void *indices, GLsizei instancecount), (mode, count, type, indices, instancecount)) \
    X(GLsync, glFenceSync, (GLenum condition, GLbitfield flags), (condition, flags)) \
    X(GLboolean, glIsSync, (GLsync sync), (sync)) \
    X(void, glDeleteSync, (GLsync sync), (sync)) \
    X(GLenum, glClientWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout), (sync, flags, timeout)) \
    X(void, glWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout), (sync, flags, timeout)) \
    X(void, glGetInteger64v, (GLenum pname, GLint64 *data), (pname, data)) \
    X(void, glGetSynciv, (GLsync sync, GLenum pname, GLsizei count, GLsizei *length, GLint *values), (sync, pname, count, length, values)) \
    X(void, glGetInteger64i_v, (GLenum target, GLuint index, GLint64 *data), (target, index, data)) \
    X(void, glGetBufferParameteri64v, (GLenum target, GLenum pname, GLint64 *params), (target, pname, params)) \
    X(void, glGenSamplers, (GLsizei count, GLuint *samplers), (count, samplers)) \
    X(void, glDeleteSamplers, (GLsizei count, const GLuint *samplers), (count, samplers)) \
    X(GLboolean, glIsSampler, (GLuint sampler), (sampler)) \
    X(void, glBindSampler, (GLuint unit, GLuint sampler), (unit, sampler)) \
    X(void, glSamplerParameteri, (GLuint sampler, GLenum pname, GLint param), (sampler, pname, param)) \
    X(void, glSamplerParameteriv, (GLuint sampler, GLenum pname, const GLint *param), (sampler, pname, param)) \
    X(void, glSamplerParameterf, (GLuint sampler, GLenum pname, GLfloat param), (sampler, pname, param)) \
    X(void, glSamplerParameterfv, (GLuint sampler, GLenum pname, const GLfloat *param), (sampler, pname, param)) \
    X(void, glGetSamplerParameteriv, (GLuint sampler, GLenum pname, GLint *params), (sampler, pname, params)) \
    X(void, glGetSamplerParameterfv, (GLuint sampler, GLenum pname, GLfloat *params), (sampler, pname, params)) \
    X(void, glVertexAttribDivisor, (GLuint index, GLuint divisor), (index, divisor)) \
    X(void, glBindTransformFeedback, (GLenum target, GLuint id), (target, id)) \
    X(void, glDeleteTransformFeedbacks, (GLsizei n, const GLuint *ids), (n, ids)) \
    X(void, glGenTransformFeedbacks, (GLsizei n, GLuint *ids), (n, ids)) \
    X(GLboolean, glIsTransformFeedback, (GLuint id), (id)) \
    X(void, glPauseTransformFeedback, (void), ()) \
    X(void, glResumeTransformFeedback, (void), ()) \
    X(void, glGetProgramBinary, (GLuint program, GLsizei bufSize, GLsizei *length, GLenum *binaryFormat, void *binary), (program, bufSize, length, binaryFormat, binary)) \
    X(void, glProgramBinary, (GLuint program, GLenum binaryFormat, const void *binary, GLsizei length), (program, binaryFormat, binary, length)) \
    X(void, glProgramParameteri, (GLuint program, GLenum pname, GLint value), (program, pname, value)) \
    X(void, glInvalidateFramebuffer, (GLenum target, GLsizei numAttachments, const GLenum *attachments), (target, numAttachments, attachments)) \
    X(void, glInvalidateSubFramebuffer, (GLenum target, GLsizei numAttachments, const GLenum *attachments, GLint x, GLint y, GLsizei width, GLsizei height), (target, numAttachments, attachments, x, y, width, height)) \
    X(void, glTexStorage2D, (GLenum target, GLsizei levels, GLenum internalformat, GLsizei width, GLsizei height), (target, levels, internalformat, width, height)) \
    X(void, glTexStorage3D, (GLenum target, GLsizei levels, GLenum internalformat, GLsizei width, GLsizei height, GLsizei depth), (target, levels, internalformat, width, height, depth)) \
    X(void, glGetInternalformativ, (GLenum target, GLenum internalformat, GLenum pname, GLsizei count, GLint *params), (target, internalformat, pname, count, params))

// Extension entry points (185). L marks the 80 taken from the GL library;
// the others (X) stay null.
#define QORV_GLES_EXT_FUNCTIONS(X, L) \
    X(void, glDebugMessageControlKHR, (GLenum source, GLenum type, GLenum severity, GLsizei count, const GLuint *ids, GLboolean enabled), (source, type, severity, count, ids, enabled)) \
    X(void, glDebugMessageInsertKHR, (GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length, const GLchar *buf), (source, type, id, severity, length, buf)) \
    X(void, glDebugMessageCallbackKHR, (GLDEBUGPROCKHR callback, const void *userParam), (callback, userParam)) \
    X(GLuint, glGetDebugMessageLogKHR, (GLuint count, GLsizei bufSize, GLenum *sources, GLenum *types, GLuint *ids, GLenum *severities, GLsizei *lengths, GLchar *messageLog), (count, bufSize, sources, types, ids, severities, lengths, messageLog)) \
    X(void, glPushDebugGroupKHR, (GLenum source, GLuint id, GLsizei length, const GLchar *message), (source, id, length, message)) \
    X(void, glPopDebugGroupKHR, (void), ()) \
    X(void, glObjectLabelKHR, (GLenum identifier, GLuint name, GLsizei length, const GLchar *label), (identifier, name, length, label)) \
    X(void, glGetObjectLabelKHR, (GLenum identifier, GLuint name, GLsizei bufSize, GLsizei *length, GLchar *label), (identifier, name, bufSize, length, label)) \
    X(void, glObjectPtrLabelKHR, (const void *ptr, GLsizei length, const GLchar *label), (ptr, length, label)) \
    X(void, glGetObjectPtrLabelKHR, (const void *ptr, GLsizei bufSize, GLsizei *length, GLchar *label), (ptr, bufSize, length, label)) \
    X(void, glGetPointervKHR, (GLenum pname, void **params), (pname, params)) \
    X(void, glEGLImageTargetTexture2DOES, (GLenum target, GLeglImageOES image), (target, image)) \
    X(void, glEGLImageTargetRenderbufferStorageOES, (GLenum target, GLeglImageOES image), (target, image)) \
    X(void, glGetProgramBinaryOES, (GLuint program, GLsizei bufSize, GLsizei *length, GLenum *binaryFormat, void *binary), (program, bufSize, length, binaryFormat, binary)) \
    X(void, glProgramBinaryOES, (GLuint program, GLenum binaryFormat, const void *binary, GLint length), (program, binaryFormat, binary, length)) \
    L(void *, glMapBufferOES, (GLenum target, GLenum access), (target, access)) \
    L(GLboolean, glUnmapBufferOES, (GLenum target), (target)) \
    L(void, glGetBufferPointervOES, (GLenum target, GLenum pname, void **params), (target, pname, params)) \
    X(void, glTexImage3DOES, (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLsizei depth, GLint border, GLenum format, GLenum type, const void *pixels), (target, level, internalformat, width, height, depth, border, format, type, pixels)) \
    X(void, glTexSubImage3DOES, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset, GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLenum type, const void *pixels), (target, level, xoffset, yoffset, zoffset, width, height, depth, format, type, pixels)) \
    X(void, glCopyTexSubImage3DOES, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset, GLint x, GLint y, GLsizei width, GLsizei height), (target, level, xoffset, yoffset, zoffset, x, y, width, height)) \
    X(void, glCompressedTexImage3DOES, (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLsizei depth, GLint border, GLsizei imageSize, const void *data), (target, level, internalformat, width, height, depth, border, imageSize, data)) \
    X(void, glCompressedTexSubImage3DOES, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset, GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLsizei imageSize, const void *data), (target, level, xoffset, yoffset, zoffset, width, height, depth, format, imageSize, data)) \
    X(void, glFramebufferTexture3DOES, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level, GLint zoffset), (target, attachment, textarget, texture, level, zoffset)) \
    L(void, glBindVertexArrayOES, (GLuint array), (array)) \
    L(void, glDeleteVertexArraysOES, (GLsizei n, const GLuint *arrays), (n, arrays)) \
    L(void, glGenVertexArraysOES, (GLsizei n, GLuint *arrays), (n, arrays)) \
    L(GLboolean, glIsVertexArrayOES, (GLuint array), (array)) \
    X(void, glGetPerfMonitorGroupsAMD, (GLint *numGroups, GLsizei groupsSize, GLuint *groups), (numGroups, groupsSize, groups)) \
    X(void, glGetPerfMonitorCountersAMD, (GLuint group, GLint *numCounters, GLint *maxActiveCounters, GLsizei counterSize, GLuint *counters), (group, numCounters, maxActiveCounters, counterSize, counters)) \
    X(void, glGetPerfMonitorGroupStringAMD, (GLuint group, GLsizei bufSize, GLsizei *length, GLchar *groupString), (group, bufSize, length, groupString)) \
    X(void, glGetPerfMonitorCounterStringAMD, (GLuint group, GLuint counter, GLsizei bufSize, GLsizei *length, GLchar *counterString), (group, counter, bufSize, length, counterString)) \
    X(void, glGetPerfMonitorCounterInfoAMD, (GLuint group, GLuint counter, GLenum pname, void *data), (group, counter, pname, data)) \
    X(void, glGenPerfMonitorsAMD, (GLsizei n, GLuint *monitors), (n, monitors)) \
    X(void, glDeletePerfMonitorsAMD, (GLsizei n, GLuint *monitors), (n, monitors)) \
    X(void, glSelectPerfMonitorCountersAMD, (GLuint monitor, GLboolean enable, GLuint group, GLint numCounters, GLuint *counterList), (monitor, enable, group, numCounters, counterList)) \
    X(void, glBeginPerfMonitorAMD, (GLuint monitor), (monitor)) \
    X(void, glEndPerfMonitorAMD, (GLuint monitor), (monitor)) \
    X(void, glGetPerfMonitorCounterDataAMD, (GLuint monitor, GLenum pname, GLsizei dataSize, GLuint *data, GLint *bytesWritten), (monitor, pname, dataSize, data, bytesWritten)) \
    X(void, glBlitFramebufferANGLE, (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter), (srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter)) \
    X(void, glRenderbufferStorageMultisampleANGLE, (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height), (target, samples, internalformat, width, height)) \
    X(void, glDrawArraysInstancedANGLE, (GLenum mode, GLint first, GLsizei count, GLsizei primcount), (mode, first, count, primcount)) \
    X(void, glDrawElementsInstancedANGLE, (GLenum mode, GLsizei count, GLenum type, const void *indices, GLsizei primcount), (mode, count, type, indices, primcount)) \
    X(void, glVertexAttribDivisorANGLE, (GLuint index, GLuint divisor), (index, divisor)) \
    X(void, glGetTranslatedShaderSourceANGLE, (GLuint shader, GLsizei bufSize, GLsizei *length, GLchar *source), (shader, bufSize, length, source)) \
    L(void, glCopyTextureLevelsAPPLE, (GLuint destinationTexture, GLuint sourceTexture, GLint sourceBaseLevel, GLsizei sourceLevelCount), (destinationTexture, sourceTexture, sourceBaseLevel, sourceLevelCount)) \
    L(void, glRenderbufferStorageMultisampleAPPLE, (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height), (target, samples, internalformat, width, height)) \
    L(void, glResolveMultisampleFramebufferAPPLE, (void), ()) \
    L(GLsync, glFenceSyncAPPLE, (GLenum condition, GLbitfield flags), (condition, flags)) \
    L(GLboolean, glIsSyncAPPLE, (GLsync sync), (sync)) \
    L(void, glDeleteSyncAPPLE, (GLsync sync), (sync)) \
    L(GLenum, glClientWaitSyncAPPLE, (GLsync sync, GLbitfield flags, GLuint64 timeout), (sync, flags, timeout)) \
    L(void, glWaitSyncAPPLE, (GLsync sync, GLbitfield flags, GLuint64 timeout), (sync, flags, timeout)) \
    L(void, glGetInteger64vAPPLE, (GLenum pname, GLint64 *params), (pname, params)) \
    L(void, glGetSyncivAPPLE, (GLsync sync, GLenum pname, GLsizei count, GLsizei *length, GLint *values), (sync, pname, count, length, values)) \
    L(void, glLabelObjectEXT, (GLenum type, GLuint object, GLsizei length, const GLchar *label), (type, object, length, label)) \
    L(void, glGetObjectLabelEXT, (GLenum type, GLuint object, GLsizei bufSize, GLsizei *length, GLchar *label), (type, object, bufSize, length, label)) \
    L(void, glInsertEventMarkerEXT, (GLsizei length, const GLchar *marker), (length, marker)) \
    L(void, glPushGroupMarkerEXT, (GLsizei length, const GLchar *marker), (length, marker)) \
    L(void, glPopGroupMarkerEXT, (void), ()) \
    L(void, glDiscardFramebufferEXT, (GLenum target, GLsizei numAttachments, const GLenum *attachments), (target, numAttachments, attachments)) \
    L(void, glGenQueriesEXT, (GLsizei n, GLuint *ids), (n, ids)) \
    L(void, glDeleteQueriesEXT, (GLsizei n, const GLuint *ids), (n, ids)) \
    L(GLboolean, glIsQueryEXT, (GLuint id), (id)) \
    L(void, glBeginQueryEXT, (GLenum target, GLuint id), (target, id)) \
    L(void, glEndQueryEXT, (GLenum target), (target)) \
    X(void, glQueryCounterEXT, (GLuint id, GLenum target), (id, target)) \
    L(void, glGetQueryivEXT, (GLenum target, GLenum pname, GLint *params), (target, pname, params)) \
    X(void, glGetQueryObjectivEXT, (GLuint id, GLenum pname, GLint *params), (id, pname, params)) \
    L(void, glGetQueryObjectuivEXT, (GLuint id, GLenum pname, GLuint *params), (id, pname, params)) \
    X(void, glGetQueryObjecti64vEXT, (GLuint id, GLenum pname, GLint64 *params), (id, pname, params)) \
    X(void, glGetQueryObjectui64vEXT, (GLuint id, GLenum pname, GLuint64 *params), (id, pname, params)) \
    X(void, glDrawBuffersEXT, (GLsizei n, const GLenum *bufs), (n, bufs)) \
    L(void, glDrawArraysInstancedEXT, (GLenum mode, GLint start, GLsizei count, GLsizei primcount), (mode, start, count, primcount)) \
    L(void, glDrawElementsInstancedEXT, (GLenum mode, GLsizei count, GLenum type, const void *indices, GLsizei primcount), (mode, count, type, indices, primcount)) \
    L(void, glVertexAttribDivisorEXT, (GLuint index, GLuint divisor), (index, divisor)) \
    L(void *, glMapBufferRangeEXT, (GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access), (target, offset, length, access)) \
    L(void, glFlushMappedBufferRangeEXT, (GLenum target, GLintptr offset, GLsizeiptr length), (target, offset, length)) \
    X(void, glMultiDrawArraysEXT, (GLenum mode, const GLint *first, const GLsizei *count, GLsizei primcount), (mode, first, count, primcount)) \
    X(void, glMultiDrawElementsEXT, (GLenum mode, const GLsizei *count, GLenum type, const void *const*indices, GLsizei primcount), (mode, count, type, indices, primcount)) \
    X(void, glRenderbufferStorageMultisampleEXT, (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height), (target, samples, internalformat, width, height)) \
    X(void, glFramebufferTexture2DMultisampleEXT, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level, GLsizei samples), (target, attachment, textarget, texture, level, samples)) \
    X(void, glReadBufferIndexedEXT, (GLenum src, GLint index), (src, index)) \
    X(void, glDrawBuffersIndexedEXT, (GLint n, const GLenum *location, const GLint *indices), (n, location, indices)) \
    X(void, glGetIntegeri_vEXT, (GLenum target, GLuint index, GLint *data), (target, index, data)) \
    X(GLenum, glGetGraphicsResetStatusEXT, (void), ()) \
    X(void, glReadnPixelsEXT, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLsizei bufSize, void *data), (x, y, width, height, format, type, bufSize, data)) \
    X(void, glGetnUniformfvEXT, (GLuint program, GLint location, GLsizei bufSize, GLfloat *params), (program, location, bufSize, params)) \
    X(void, glGetnUniformivEXT, (GLuint program, GLint location, GLsizei bufSize, GLint *params), (program, location, bufSize, params)) \
    L(void, glActiveShaderProgramEXT, (GLuint pipeline, GLuint program), (pipeline, program)) \
    L(void, glBindProgramPipelineEXT, (GLuint pipeline), (pipeline)) \
    L(GLuint, glCreateShaderProgramvEXT, (GLenum type, GLsizei count, const GLchar **strings), (type, count, strings)) \
    L(void, glDeleteProgramPipelinesEXT, (GLsizei n, const GLuint *pipelines), (n, pipelines)) \
    L(void, glGenProgramPipelinesEXT, (GLsizei n, GLuint *pipelines), (n, pipelines)) \
    L(void, glGetProgramPipelineInfoLogEXT, (GLuint pipeline, GLsizei bufSize, GLsizei *length, GLchar *infoLog), (pipeline, bufSize, length, infoLog)) \
    L(void, glGetProgramPipelineivEXT, (GLuint pipeline, GLenum pname, GLint *params), (pipeline, pname, params)) \
    L(GLboolean, glIsProgramPipelineEXT, (GLuint pipeline), (pipeline)) \
    L(void, glProgramParameteriEXT, (GLuint program, GLenum pname, GLint value), (program, pname, value)) \
    L(void, glProgramUniform1fEXT, (GLuint program, GLint location, GLfloat v0), (program, location, v0)) \
    L(void, glProgramUniform1fvEXT, (GLuint program, GLint location, GLsizei count, const GLfloat *value), (program, location, count, value)) \
    L(void, glProgramUniform1iEXT, (GLuint program, GLint location, GLint v0), (program, location, v0)) \
    L(void, glProgramUniform1ivEXT, (GLuint program, GLint location, GLsizei count, const GLint *value), (program, location, count, value)) \
    L(void, glProgramUniform2fEXT, (GLuint program, GLint location, GLfloat v0, GLfloat v1), (program, location, v0, v1)) \
    L(void, glProgramUniform2fvEXT, (GLuint program, GLint location, GLsizei count, const GLfloat *value), (program, location, count, value)) \
    L(void, glProgramUniform2iEXT, (GLuint program, GLint location, GLint v0, GLint v1), (program, location, v0, v1)) \
    L(void, glProgramUniform2ivEXT, (GLuint program, GLint location, GLsizei count, const GLint *value), (program, location, count, value)) \
    L(void, glProgramUniform3fEXT, (GLuint program, GLint location, GLfloat v0, GLfloat v1, GLfloat v2), (program, location, v0, v1, v2)) \
    L(void, glProgramUniform3fvEXT, (GLuint program, GLint location, GLsizei count, const GLfloat *value), (program, location, count, value)) \
    L(void, glProgramUniform3iEXT, (GLuint program, GLint location, GLint v0, GLint v1, GLint v2), (program, location, v0, v1, v2)) \
    L(void, glProgramUniform3ivEXT, (GLuint program, GLint location, GLsizei count, const GLint *value), (program, location, count, value)) \
    L(void, glProgramUniform4fEXT, (GLuint program, GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3), (program, location, v0, v1, v2, v3)) \
    L(void, glProgramUniform4fvEXT, (GLuint program, GLint location, GLsizei count, const GLfloat *value), (program, location, count, value)) \
    L(void, glProgramUniform4iEXT, (GLuint program, GLint location, GLint v0, GLint v1, GLint v2, GLint v3), (program, location, v0, v1, v2, v3)) \
    L(void, glProgramUniform4ivEXT, (GLuint program, GLint location, GLsizei count, const GLint *value), (program, location, count, value)) \
    L(void, glProgramUniformMatrix2fvEXT, (GLuint program, GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (program, location, count, transpose, value)) \
    L(void, glProgramUniformMatrix3fvEXT, (GLuint program, GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (program, location, count, transpose, value)) \
    L(void, glProgramUniformMatrix4fvEXT, (GLuint program, GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (program, location, count, transpose, value)) \
    L(void, glUseProgramStagesEXT, (GLuint pipeline, GLbitfield stages, GLuint program), (pipeline, stages, program)) \
    L(void, glValidateProgramPipelineEXT, (GLuint pipeline), (pipeline)) \
    L(void, glProgramUniform1uiEXT, (GLuint program, GLint location, GLuint v0), (program, location, v0)) \
    L(void, glProgramUniform2uiEXT, (GLuint program, GLint location, GLuint v0, GLuint v1), (program, location, v0, v1)) \
    L(void, glProgramUniform3uiEXT, (GLuint program, GLint location, GLuint v0, GLuint v1, GLuint v2), (program, location, v0, v1, v2)) \
    L(void, glProgramUniform4uiEXT, (GLuint program, GLint location, GLuint v0, GLuint v1, GLuint v2, GLuint v3), (program, location, v0, v1, v2, v3)) \
    L(void, glProgramUniform1uivEXT, (GLuint program, GLint location, GLsizei count, const GLuint *value), (program, location, count, value)) \
    L(void, glProgramUniform2uivEXT, (GLuint program, GLint location, GLsizei count, const GLuint *value), (program, location, count, value)) \
    L(void, glProgramUniform3uivEXT, (GLuint program, GLint location, GLsizei count, const GLuint *value), (program, location, count, value)) \
    L(void, glProgramUniform4uivEXT, (GLuint program, GLint location, GLsizei count, const GLuint *value), (program, location, count, value)) \
    L(void, glProgramUniformMatrix2x3fvEXT, (GLuint program, GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (program, location, count, transpose, value)) \
    L(void, glProgramUniformMatrix3x2fvEXT, (GLuint program, GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (program, location, count, transpose, value)) \
    L(void, glProgramUniformMatrix2x4fvEXT, (GLuint program, GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (program, location, count, transpose, value)) \
    L(void, glProgramUniformMatrix4x2fvEXT, (GLuint program, GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (program, location, count, transpose, value)) \
    L(void, glProgramUniformMatrix3x4fvEXT, (GLuint program, GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (program, location, count, transpose, value)) \
    L(void, glProgramUniformMatrix4x3fvEXT, (GLuint program, GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (program, location, count, transpose, value)) \
    X(void, glTexStorage1DEXT, (GLenum target, GLsizei levels, GLenum internalformat, GLsizei width), (target, levels, internalformat, width)) \
    L(void, glTexStorage2DEXT, (GLenum target, GLsizei levels, GLenum internalformat, GLsizei width, GLsizei height), (target, levels, internalformat, width, height)) \
    X(void, glTexStorage3DEXT, (GLenum target, GLsizei levels, GLenum internalformat, GLsizei width, GLsizei height, GLsizei depth), (target, levels, internalformat, width, height, depth)) \
    X(void, glTextureStorage1DEXT, (GLuint texture, GLenum target, GLsizei levels, GLenum internalformat, GLsizei width), (texture, target, levels, internalformat, width)) \
    X(void, glTextureStorage2DEXT, (GLuint texture, GLenum target, GLsizei levels, GLenum internalformat, GLsizei width, GLsizei height), (texture, target, levels, internalformat, width, height)) \
    X(void, glTextureStorage3DEXT, (GLuint texture, GLenum target, GLsizei levels, GLenum internalformat, GLsizei width, GLsizei height, GLsizei depth), (texture, target, levels, internalformat, width, height, depth)) \
    X(void, glRenderbufferStorageMultisampleIMG, (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height), (target, samples, internalformat, width, height)) \
    X(void, glFramebufferTexture2DMultisampleIMG, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level, GLsizei samples), (target, attachment, textarget, texture, level, samples)) \
    X(void, glBlendParameteriNV, (GLenum pname, GLint value), (pname, value)) \
    X(void, glBlendBarrierNV, (void), ()) \
    X(void, glCopyBufferSubDataNV, (GLenum readTarget, GLenum writeTarget, GLintptr readOffset, GLintptr writeOffset, GLsizeiptr size), (readTarget, writeTarget, readOffset, writeOffset, size)) \
    X(void, glCoverageMaskNV, (GLboolean mask), (mask)) \
    X(void, glCoverageOperationNV, (GLenum operation), (operation)) \
    X(void, glDrawBuffersNV, (GLsizei n, const GLenum *bufs), (n, bufs)) \
    X(void, glDrawArraysInstancedNV, (GLenum mode, GLint first, GLsizei count, GLsizei primcount), (mode, first, count, primcount)) \
    X(void, glDrawElementsInstancedNV, (GLenum mode, GLsizei count, GLenum type, const void *indices, GLsizei primcount), (mode, count, type, indices, primcount)) \
    X(void, glDeleteFencesNV, (GLsizei n, const GLuint *fences), (n, fences)) \
    X(void, glGenFencesNV, (GLsizei n, GLuint *fences), (n, fences)) \
    X(GLboolean, glIsFenceNV, (GLuint fence), (fence)) \
    X(GLboolean, glTestFenceNV, (GLuint fence), (fence)) \
    X(void, glGetFenceivNV, (GLuint fence, GLenum pname, GLint *params), (fence, pname, params)) \
    X(void, glFinishFenceNV, (GLuint fence), (fence)) \
    X(void, glSetFenceNV, (GLuint fence, GLenum condition), (fence, condition)) \
    X(void, glBlitFramebufferNV, (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter), (srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter)) \
    X(void, glRenderbufferStorageMultisampleNV, (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height), (target, samples, internalformat, width, height)) \
    X(void, glVertexAttribDivisorNV, (GLuint index, GLuint divisor), (index, divisor)) \
    X(void, glUniformMatrix2x3fvNV, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glUniformMatrix3x2fvNV, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glUniformMatrix2x4fvNV, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glUniformMatrix4x2fvNV, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glUniformMatrix3x4fvNV, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glUniformMatrix4x3fvNV, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, glReadBufferNV, (GLenum mode), (mode)) \
    X(void, glAlphaFuncQCOM, (GLenum func, GLclampf ref), (func, ref)) \
    X(void, glGetDriverControlsQCOM, (GLint *num, GLsizei size, GLuint *driverControls), (num, size, driverControls)) \
    X(void, glGetDriverControlStringQCOM, (GLuint driverControl, GLsizei bufSize, GLsizei *length, GLchar *driverControlString), (driverControl, bufSize, length, driverControlString)) \
    X(void, glEnableDriverControlQCOM, (GLuint driverControl), (driverControl)) \
    X(void, glDisableDriverControlQCOM, (GLuint driverControl), (driverControl)) \
    X(void, glExtGetTexturesQCOM, (GLuint *textures, GLint maxTextures, GLint *numTextures), (textures, maxTextures, numTextures)) \
    X(void, glExtGetBuffersQCOM, (GLuint *buffers, GLint maxBuffers, GLint *numBuffers), (buffers, maxBuffers, numBuffers)) \
    X(void, glExtGetRenderbuffersQCOM, (GLuint *renderbuffers, GLint maxRenderbuffers, GLint *numRenderbuffers), (renderbuffers, maxRenderbuffers, numRenderbuffers)) \
    X(void, glExtGetFramebuffersQCOM, (GLuint *framebuffers, GLint maxFramebuffers, GLint *numFramebuffers), (framebuffers, maxFramebuffers, numFramebuffers)) \
    X(void, glExtGetTexLevelParameterivQCOM, (GLuint texture, GLenum face, GLint level, GLenum pname, GLint *params), (texture, face, level, pname, params)) \
    X(void, glExtTexObjectStateOverrideiQCOM, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
    X(void, glExtGetTexSubImageQCOM, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset, GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLenum type, void *texels), (target, level, xoffset, yoffset, zoffset, width, height, depth, format, type, texels)) \
    X(void, glExtGetBufferPointervQCOM, (GLenum target, void **params), (target, params)) \
    X(void, glExtGetShadersQCOM, (GLuint *shaders, GLint maxShaders, GLint *numShaders), (shaders, maxShaders, numShaders)) \
    X(void, glExtGetProgramsQCOM, (GLuint *programs, GLint maxPrograms, GLint *numPrograms), (programs, maxPrograms, numPrograms)) \
    X(GLboolean, glExtIsProgramBinaryQCOM, (GLuint program), (program)) \
    X(void, glExtGetProgramBinarySourceQCOM, (GLuint program, GLenum shadertype, GLchar *source, GLint *length), (program, shadertype, source, length)) \
    X(void, glStartTilingQCOM, (GLuint x, GLuint y, GLuint width, GLuint height, GLbitfield preserveMask), (x, y, width, height, preserveMask)) \
    X(void, glEndTilingQCOM, (GLbitfield preserveMask), (preserveMask))

// clang-format on
