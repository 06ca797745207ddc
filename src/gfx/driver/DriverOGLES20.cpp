/*
 * The OpenGL ES 2.0 back end of Driver. The constructor links five programs that share one vertex
 * shader and differ in their fragment bodies. Each draw flushes the pending render states, picks a
 * program from the enabled vertex attributes and the constant colour, binds the attribute arrays,
 * uploads the MVP matrix, the sampler unit and the constant colour, rebinds the current texture
 * when texturing, and draws triangle lists. Textures are made through a format table; compressed
 * ones can only be uploaded whole.
 */
#include "gfx/driver/DriverOGLES20.h"

#include "gfx/driver/TextureFormats.h"
#include "gfx/gles/CompileGlesShader.h"

namespace Qorv::GraphicsDriver {
namespace {

// Positions are 2-D: z is fixed at 0 and w at 1 before the MVP matrix. Colour and texture
// coordinate pass through unchanged.
const char kVertexShader[] = "uniform mediump mat4 uMvpMatrix;\n"
                             "attribute vec2 inVertexPosition;\n"
                             "attribute vec4 inVertexColor;\n"
                             "attribute vec2 inTexCoord0;\n"
                             "varying lowp vec4 varColor;\n"
                             "varying mediump vec2 varTexCoord0;\n"
                             "void main()\n"
                             "{\n"
                             "    gl_Position = uMvpMatrix * vec4(inVertexPosition, 0.0, 1.0);\n"
                             "    varColor = inVertexColor;\n"
                             "    varTexCoord0 = inTexCoord0;\n"
                             "}\n";

// Prepended to every fragment body, so every body compiles whether or not it reads a uniform. A
// uniform a body does not use gets location -1, which PrepareDraw checks.
const char kFragmentHead[] = "varying lowp vec4 varColor;\n"
                             "varying mediump vec2 varTexCoord0;\n"
                             "uniform lowp vec4 constantColor;\n"
                             "uniform sampler2D texture0;\n";

// m_programs[ChooseProgram()] selects the entry, so the bodies must follow the Program values in
// order: vertex colour, constant colour, texture, texture times vertex colour, texture times
// constant colour.
const char* const kFragmentBodies[DriverOGLES20::kProgramCount] = {
    "void main() { gl_FragColor = varColor; }\n",
    "void main() { gl_FragColor = constantColor; }\n",
    "void main() { gl_FragColor = texture2D(texture0, varTexCoord0); }\n",
    "void main() { gl_FragColor = varColor * texture2D(texture0, varTexCoord0); }\n",
    "void main() { gl_FragColor = constantColor * texture2D(texture0, varTexCoord0); }\n",
};

GLenum GlType(VertexAttributeType type)
{
    // Indexed by VertexAttributeType, so this order must follow that enumeration up to kTypeFloat;
    // any value outside it becomes GL_FLOAT.
    static const GLenum kTypes[]
        = {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, GL_FLOAT};
    return type >= 0 && type <= kTypeFloat ? kTypes[type] : GL_FLOAT;
}

} // namespace

DriverOGLES20::DriverOGLES20(Graphics::IOpenGLES20* gl)
    : Driver(gl)
{
    BuildPrograms();
}

DriverOGLES20::~DriverOGLES20()
{
    // Unbinding first lets the programs be freed at once; GL only defers deleting a program while
    // it is current.
    m_gl->glUseProgram(0);
    for (const ProgramRecord& record : m_programs)
        m_gl->glDeleteProgram(record.program);
}

void DriverOGLES20::BuildPrograms()
{
    Graphics::IOpenGLES20& gl = *m_gl;
    // Compiled once and attached to all five programs.
    const GLuint vertex
        = Graphics::CompileGlesShader(gl, GL_VERTEX_SHADER, "", kVertexShader, "Driver");
    GLuint fragments[kProgramCount];
    for (int i = 0; i < kProgramCount; ++i)
        fragments[i] = Graphics::CompileGlesShader(
            gl, GL_FRAGMENT_SHADER, kFragmentHead, kFragmentBodies[i], "Driver");
    for (int i = 0; i < kProgramCount; ++i) {
        ProgramRecord& record = m_programs[i];
        record.program = gl.glCreateProgram();
        gl.glAttachShader(record.program, vertex);
        gl.glAttachShader(record.program, fragments[i]);
        // These must come before glLinkProgram to take effect. They tie the names to the indices
        // PrepareDraw enables and points.
        gl.glBindAttribLocation(record.program, 0, "inVertexPosition");
        gl.glBindAttribLocation(record.program, 1, "inVertexColor");
        gl.glBindAttribLocation(record.program, 2, "inTexCoord0");
        gl.glLinkProgram(record.program);
        GLint linked = GL_FALSE;
        gl.glGetProgramiv(record.program, GL_LINK_STATUS, &linked);
        gl.glValidateProgram(record.program);
        gl.glUseProgram(record.program);
        // These are -1 where the linked body has no such uniform, for example texture0 in the
        // vertex-colour program.
        record.mvpMatrix = gl.glGetUniformLocation(record.program, "uMvpMatrix");
        record.texture0 = gl.glGetUniformLocation(record.program, "texture0");
        record.constantColor = gl.glGetUniformLocation(record.program, "constantColor");
    }
    // The programs keep the attached shaders alive, so the shader objects can be deleted once
    // linking is done.
    gl.glDeleteShader(vertex);
    for (GLuint fragment : fragments)
        gl.glDeleteShader(fragment);
}

void DriverOGLES20::SetClearColor(float r, float g, float b, float a)
{
    m_gl->glClearColor(r, g, b, a);
}

void DriverOGLES20::SetClearDepth(float depth)
{
    m_gl->glClearDepthf(depth);
}

void DriverOGLES20::ClearBuffers(unsigned int flags)
{
    // Driver flag bits 1, 2 and 4 map to colour, depth and stencil. For example, flags 3 clears
    // colour and depth.
    GLbitfield mask = 0;
    if (flags & 1)
        mask |= GL_COLOR_BUFFER_BIT;
    if (flags & 2)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & 4)
        mask |= GL_STENCIL_BUFFER_BIT;
    m_gl->glClear(mask);
}

void DriverOGLES20::SaveShader()
{
    // RestoreShader makes this program current again. PrepareDraw switches programs on every draw.
    m_gl->glGetIntegerv(GL_CURRENT_PROGRAM, &m_savedProgram);
}

void DriverOGLES20::RestoreShader()
{
    m_gl->glUseProgram(GLuint(m_savedProgram));
}

unsigned int DriverOGLES20::CreateTexture(
    TextureFormat format, int width, int height, const void* data)
{
    const TextureFormatInfo info = TextureFormatOf(format);
    // An unknown format (internal format 0) or a non-positive size returns 0, GL's "no texture"
    // name, without creating anything.
    if (info.internalFormat == 0 || width <= 0 || height <= 0)
        return 0;
    GLuint texture = 0;
    m_gl->glGenTextures(1, &texture);
    // The new texture stays bound on unit 0. PrepareDraw rebinds m_boundTexture before each
    // textured draw.
    m_gl->glActiveTexture(GL_TEXTURE0);
    m_gl->glBindTexture(GL_TEXTURE_2D, texture);
    // The byte count of a compressed upload is the size of one level as given by GetTextureSize.
    if (info.compressed)
        m_gl->glCompressedTexImage2D(GL_TEXTURE_2D, 0, info.internalFormat, width, height, 0,
            GLsizei(GetTextureSize(format, width, height, 1, false)), data);
    else
        m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GLint(info.internalFormat), width, height, 0,
            info.uploadFormat, info.type, data);
    return texture;
}

// Compressed formats have no partial update here: their blocks cannot be
// written at arbitrary texel positions.
void DriverOGLES20::SetTextureData(unsigned int texture, TextureFormat format, int x, int y,
    int width, int height, const void* data)
{
    const TextureFormatInfo info = TextureFormatOf(format);
    if (info.internalFormat == 0 || info.compressed)
        return;
    m_gl->glActiveTexture(GL_TEXTURE0);
    m_gl->glBindTexture(GL_TEXTURE_2D, texture);
    m_gl->glTexSubImage2D(
        GL_TEXTURE_2D, 0, x, y, width, height, info.uploadFormat, info.type, data);
}

void DriverOGLES20::SetTextureParam(unsigned int texture, TextureParam param, unsigned int value)
{
    static const GLenum kFilters[] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST,
        GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
    static const GLenum kWraps[] = {GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT, GL_REPEAT};
    static const GLenum kNames[]
        = {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
    m_gl->glBindTexture(GL_TEXTURE_2D, texture);
    // The texture is bound before the range check. Out-of-range params change nothing else.
    if (param < 0 || param > kTextureParamWrapT)
        return;
    // The magnitude and minification filters come first, then the wraps. Filter values above 5
    // become GL_LINEAR and wrap values above 2 become clamp to edge. For example, the WrapS param
    // with value 2 gives GL_REPEAT.
    const bool filter = param <= kTextureParamMinFilter;
    const GLenum glValue = filter ? (value <= 5 ? kFilters[value] : GL_LINEAR)
                                  : (value <= 2 ? kWraps[value] : GL_CLAMP_TO_EDGE);
    m_gl->glTexParameteri(GL_TEXTURE_2D, kNames[param], GLint(glValue));
}

void DriverOGLES20::DeleteTexture(unsigned int texture)
{
    m_gl->glDeleteTextures(1, &texture);
}

DriverOGLES20::Program DriverOGLES20::ChooseProgram() const
{
    // Texture coordinates with colours use the texture times vertex colour. Texture coordinates
    // alone use the plain texture only while the constant colour is opaque white. For example,
    // 0x80FFFFFF selects the constant-colour modulated program.
    const bool colours = m_attributes[kAttributeColor].enabled;
    if (m_attributes[kAttributeTexCoord].enabled) {
        if (colours)
            return kTextureVertexColor;
        return m_constantColor == 0xFFFFFFFFu ? kTexture : kTextureConstantColor;
    }
    return colours ? kVertexColor : kConstantColor;
}

void DriverOGLES20::PrepareDraw()
{
    Graphics::IOpenGLES20& gl = *m_gl;
    // SetRenderStates clears the bits it applies, so a state is sent once until it is set again.
    SetRenderStates(m_pendingMask, m_values);
    const ProgramRecord& record = m_programs[ChooseProgram()];
    gl.glUseProgram(record.program);
    for (GLuint index = 0; index < kAttributeCount; ++index) {
        const VertexAttribute& a = m_attributes[index];
        if (!a.enabled) {
            gl.glDisableVertexAttribArray(index);
            continue;
        }
        gl.glEnableVertexAttribArray(index);
        // The colour attribute is normalised, so byte colours reach the shader in 0 to 1.
        gl.glVertexAttribPointer(
            index, a.size, GlType(a.type), index == kAttributeColor, a.stride, a.pointer);
    }
    GLint attributes = 0;
    // Arrays above the driver's own attributes are switched off, so an enable left by other GL
    // code cannot make a draw read a stale pointer.
    gl.glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint index = kAttributeCount; index < attributes; ++index)
        gl.glDisableVertexAttribArray(GLuint(index));
    if (record.mvpMatrix >= 0)
        gl.glUniformMatrix4fv(record.mvpMatrix, 1, GL_FALSE, m_mvp);
    if (record.texture0 >= 0)
        gl.glUniform1i(record.texture0, 0);
    if (record.constantColor >= 0) {
        // Red is in the low byte and alpha in the high byte. For example, 0xFF0000FF becomes (1,
        // 0, 0, 1).
        const unsigned c = m_constantColor;
        gl.glUniform4f(record.constantColor, float(c & 0xFF) / 255.0f,
            float((c >> 8) & 0xFF) / 255.0f, float((c >> 16) & 0xFF) / 255.0f,
            float(c >> 24) / 255.0f);
    }
    // The texture is rebound only for texturing programs; the other programs sample nothing.
    if (m_attributes[kAttributeTexCoord].enabled) {
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glBindTexture(GL_TEXTURE_2D, m_boundTexture);
    }
}

void DriverOGLES20::DrawArrays(int first, int count)
{
    PrepareDraw();
    // Always triangle lists, so count is three vertices per triangle.
    m_gl->glDrawArrays(GL_TRIANGLES, first, count);
}

void DriverOGLES20::DrawElements(int count, VertexAttributeType indexType, const void* indices)
{
    PrepareDraw();
    // The index type goes through GlType, so an unknown type is passed as GL_FLOAT.
    m_gl->glDrawElements(GL_TRIANGLES, count, GlType(indexType), indices);
}

} // namespace Qorv::GraphicsDriver
