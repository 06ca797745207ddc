/*
 * Builds the two shader programs on first use and draws with them. MakeInstance keeps one instance
 * of each class. It rebuilds an instance's program when the context generation has changed since
 * init last ran. The solid shader snaps quads to texture pixels and scales colours from 0 to 255
 * down to 0 to 1. The image shader draws a textured quad whose alpha comes from the image or from
 * a second texture's red channel. Both map document units to clip space through
 * DocumentProjection.
 */
#include "gfx/svg/SVGShaderClass.h"

#include "core/allocator/ICoreAllocator.h"
#include "gfx/gles/CompileGlesShader.h"
#include "gfx/gles/OpenGLES20.h"

#include <cmath>
#include <new>

namespace Qorv::SVG {

SVGSolidShaderClass* SVGSolidShaderClass::m_instance = nullptr;
SVGImageShaderClass* SVGImageShaderClass::m_instance = nullptr;

namespace {

// Shared by both shader classes. An existing instance from an older context generation gets the
// new interface and is re-initialised. Otherwise memory comes from the given allocator, or the
// default one, and the instance is built in place and is never freed.
template <class Shader>
Shader* MakeInstance(
    Shader*& instance, Graphics::IOpenGLES20* gl, Allocator::ICoreAllocator* allocator)
{
    // A program belongs to the context it was made in; a new context (a new
    // interface object) needs the programs made again.
    if (instance) {
        if (instance->Generation() != Graphics::OpenGLES20::ContextGeneration()) {
            instance->SetGl(gl);
            instance->init();
        }
        return instance;
    }
    if (allocator == nullptr)
        allocator = Allocator::ICoreAllocator::GetDefaultAllocator();
    void* memory = allocator->Alloc(sizeof(Shader), "SVG shader", 0, 4, 0);
    // A failed allocation leaves `instance` null, so a later call tries again.
    if (memory == nullptr)
        return nullptr;
    instance = new (memory) Shader(gl);
    instance->init();
    return instance;
}

} // namespace

void SVGShaderClass::init()
{
    // Recorded first, so MakeInstance sees this context as current from then on.
    m_generation = Graphics::OpenGLES20::ContextGeneration();
    const GLuint fragment = Graphics::CompileGlesShader(
        *m_gl, GL_FRAGMENT_SHADER, "", fragmentShaderSource(), "Document");
    const GLuint vertex = Graphics::CompileGlesShader(
        *m_gl, GL_VERTEX_SHADER, "", vertexShaderSource(), "Document");
    m_program = m_gl->glCreateProgram();
    m_gl->glAttachShader(m_program, fragment);
    m_gl->glAttachShader(m_program, vertex);
    m_gl->glLinkProgram(m_program);
}

// For example, with d (800, 600), x 0 maps to -1 and x 800 to 1, while y 0 maps to 1 and y 600 to
// -1.
Matrix44 DocumentProjection(const Vector2& d)
{
    Matrix44 p;
    p.at(0, 0) = 2 / d.x;
    p.at(1, 1) = -2 / d.y;
    p.at(3, 0) = -1;
    p.at(3, 1) = 1;
    return p;
}

SVGSolidShaderClass* SVGSolidShaderClass::GetInstance(
    Graphics::IOpenGLES20* gl, Allocator::ICoreAllocator* allocator)
{
    return MakeInstance(m_instance, gl, allocator);
}

const char* SVGSolidShaderClass::vertexShaderSource()
{
    return "uniform mat4 mvpMatrix;\n"
           "attribute vec4 attrPos;\n"
           "void main() { gl_Position = mvpMatrix * attrPos; }\n";
}

const char* SVGSolidShaderClass::fragmentShaderSource()
{
    return "precision mediump float;\n"
           "uniform vec4 colour;\n"
           "void main() { gl_FragColor = colour; }\n";
}

void SVGSolidShaderClass::init()
{
    SVGShaderClass::init();
    m_colour = m_gl->glGetUniformLocation(m_program, "colour");
    m_mvpMatrix = m_gl->glGetUniformLocation(m_program, "mvpMatrix");
    m_attrPos = m_gl->glGetAttribLocation(m_program, "attrPos");
}

void SVGSolidShaderClass::Render(const Matrix44& transform, const Vector2& position,
    const Vector2& size, const Vector4& colour, const Vector2& documentSize,
    const Vector2& textureSize)
{
    if (colour.w < 0.01f)
        return;
    // Texture pixels per document unit; a document 300 wide in a texture 512 wide gives about
    // 1.7067.
    const float kx = textureSize.x / documentSize.x, ky = textureSize.y / documentSize.y;
    Matrix44 snapped = transform;
    // The translation is rounded to the nearest texture pixel and converted back. With kx 2, 10.3
    // becomes floor(21.1) / 2, which is 10.5.
    snapped.at(3, 0) = std::floor(transform.at(3, 0) * kx + 0.5f) / kx;
    snapped.at(3, 1) = std::floor(transform.at(3, 1) * ky + 0.5f) / ky;
    // Depth translation is dropped, and w is forced to 1.
    snapped.at(3, 2) = 0;
    snapped.at(3, 3) = 1;
    const Matrix44 mvp = snapped * DocumentProjection(documentSize);
    // About 1/255, so a component of 255 becomes 1.0.
    const float s = 0.003921569f;
    m_gl->glUseProgram(m_program);
    m_gl->glUniform4f(m_colour, colour.x * s, colour.y * s, colour.z * s, colour.w * s);
    m_gl->glUniformMatrix4fv(m_mvpMatrix, 1, GL_FALSE, mvp.m);
    m_gl->glEnableVertexAttribArray(GLuint(m_attrPos));
    // The start is rounded up and the size rounded down to whole pixels. With kx 2, x 0.3 becomes
    // 0.5 and width 2.7 becomes 2.5.
    const float x0 = std::ceil(position.x * kx) / kx, y0 = std::ceil(position.y * ky) / ky;
    const float x1 = x0 + std::floor(size.x * kx) / kx, y1 = y0 + std::floor(size.y * ky) / ky;
    // Corners in triangle-fan order: top left, bottom left, bottom right, top right.
    const float vertices[16] = {x0, y0, 0, 1, x0, y1, 0, 1, x1, y1, 0, 1, x1, y0, 0, 1};
    // Reads client memory. That works because OnBeginDocument leaves no array buffer bound.
    m_gl->glVertexAttribPointer(GLuint(m_attrPos), 4, GL_FLOAT, GL_FALSE, 0, vertices);
    m_gl->glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    m_gl->glDisableVertexAttribArray(GLuint(m_attrPos));
}

SVGImageShaderClass* SVGImageShaderClass::GetInstance(
    Graphics::IOpenGLES20* gl, Allocator::ICoreAllocator* allocator)
{
    return MakeInstance(m_instance, gl, allocator);
}

const char* SVGImageShaderClass::vertexShaderSource()
{
    return "uniform mat4 mvpMatrix;\n"
           "attribute vec4 attrPos;\n"
           "attribute vec2 attrTex;\n"
           "varying vec2 texCoord;\n"
           "void main() { gl_Position = mvpMatrix * attrPos; texCoord = attrTex; }\n";
}

const char* SVGImageShaderClass::fragmentShaderSource()
{
    return "precision mediump float;\n"
           "uniform sampler2D image;\n"
           "uniform sampler2D alpha;\n"
           "uniform float alphaIsInImage;\n"
           "varying vec2 texCoord;\n"
           "void main()\n"
           "{\n"
           "    vec4 base = texture2D(image, texCoord);\n"
           "    gl_FragColor.rgb = base.rgb;\n"
           "    gl_FragColor.a = texture2D(alpha, texCoord).r * (1.0 - alphaIsInImage) + "
           "alphaIsInImage * base.a;\n"
           "}\n";
}

void SVGImageShaderClass::init()
{
    SVGShaderClass::init();
    m_image = m_gl->glGetUniformLocation(m_program, "image");
    m_mvpMatrix = m_gl->glGetUniformLocation(m_program, "mvpMatrix");
    m_attrPos = m_gl->glGetAttribLocation(m_program, "attrPos");
    m_attrTex = m_gl->glGetAttribLocation(m_program, "attrTex");
    m_alpha = m_gl->glGetUniformLocation(m_program, "alpha");
    m_alphaIsInImage = m_gl->glGetUniformLocation(m_program, "alphaIsInImage");
}

void SVGImageShaderClass::Render(const Matrix44& transform, unsigned texture, unsigned alphaTexture,
    const Vector2& size, const Vector2& documentSize)
{
    // Unlike the solid quad, the image is not snapped to pixels.
    const Matrix44 mvp = transform * DocumentProjection(documentSize);
    m_gl->glUseProgram(m_program);
    m_gl->glUniform1i(m_image, 0);
    // With an alpha texture, unit 1 holds it and a factor of 0 selects its red channel. Without
    // one, both samplers read unit 0 and a factor of 1 selects the image's own alpha.
    if (alphaTexture != 0) {
        m_gl->glUniform1i(m_alpha, 1);
        m_gl->glActiveTexture(GL_TEXTURE1);
        m_gl->glBindTexture(GL_TEXTURE_2D, alphaTexture);
        m_gl->glUniform1f(m_alphaIsInImage, 0.0f);
    } else {
        m_gl->glUniform1i(m_alpha, 0);
        m_gl->glUniform1f(m_alphaIsInImage, 1.0f);
    }
    // Ends with unit 0 active and the image bound. The clamp settings are stored on the image
    // texture itself.
    m_gl->glActiveTexture(GL_TEXTURE0);
    m_gl->glBindTexture(GL_TEXTURE_2D, texture);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_gl->glUniformMatrix4fv(m_mvpMatrix, 1, GL_FALSE, mvp.m);
    // Each vertex takes six floats, a position then texture coordinates, which is the 24-byte
    // stride. The strip order is (0, 0), (0, H), (W, 0), (W, H), with texture v 0 at y 0.
    const float vertices[24] = {
        0, 0, 0, 1, 0, 0, 0, size.y, 0, 1, 0, 1, size.x, 0, 0, 1, 1, 0, size.x, size.y, 0, 1, 1, 1};
    m_gl->glEnableVertexAttribArray(GLuint(m_attrPos));
    m_gl->glVertexAttribPointer(GLuint(m_attrPos), 4, GL_FLOAT, GL_FALSE, 24, vertices);
    m_gl->glEnableVertexAttribArray(GLuint(m_attrTex));
    m_gl->glVertexAttribPointer(GLuint(m_attrTex), 2, GL_FLOAT, GL_FALSE, 24, vertices + 4);
    m_gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    m_gl->glDisableVertexAttribArray(GLuint(m_attrPos));
    m_gl->glDisableVertexAttribArray(GLuint(m_attrTex));
}

} // namespace Qorv::SVG
