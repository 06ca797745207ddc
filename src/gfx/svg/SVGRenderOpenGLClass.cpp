/*
 * Draws a document into an offscreen texture. OnBeginDocument saves the GL state it is about to
 * change, sizes a fresh render texture, attaches it to a reused framebuffer and clears it to
 * white. Rects, lines and images are then drawn through the shared shader instances, and
 * OnEndDocument puts the saved state back. Image textures are cached by reference across documents
 * until FreeCachedTextures hands them back.
 */
#include "gfx/svg/SVGRenderOpenGLClass.h"

#include "gfx/gles/IOpenGLES20.h"
#include "gfx/svg/SVGShaderClass.h"

namespace Qorv::SVG {

SVGRenderOpenGLClass::SVGRenderOpenGLClass(
    Allocator::ICoreAllocator* allocator, Graphics::IOpenGLES20* gl)
    : SVGRenderCommandsClass(allocator)
    , m_gl(gl)
{
}

void SVGRenderOpenGLClass::SetRequestedSize(int width, int height)
{
    m_requestedWidth = width;
    m_requestedHeight = height;
}

// Smears the highest set bit down, then adds 1. For example, 300 becomes 299, then 511, then 512,
// while 512 stays 512. Zero becomes -1, stays -1 and returns 0; the shifts up to 16 cover 32 bits.
int SVGRenderOpenGLClass::RoundUpToPowerOfTwo(int value)
{
    value -= 1;
    for (int shift = 1; shift <= 16; shift <<= 1)
        value |= value >> shift;
    return value + 1;
}

void SVGRenderOpenGLClass::SaveState()
{
    Graphics::IOpenGLES20& gl = *m_gl;
    // Has to run before OnBeginDocument changes anything, so that what is stored is the caller's
    // state.
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_saved.framebuffer);
    gl.glGetIntegerv(GL_VIEWPORT, m_saved.viewport);
    m_saved.blend = gl.glIsEnabled(GL_BLEND);
    gl.glGetIntegerv(GL_BLEND_SRC_RGB, &m_saved.blendSource);
    gl.glGetIntegerv(GL_BLEND_DST_RGB, &m_saved.blendDestination);
    m_saved.scissor = gl.glIsEnabled(GL_SCISSOR_TEST);
    gl.glGetFloatv(GL_COLOR_CLEAR_VALUE, m_saved.clearColour);
    gl.glGetIntegerv(GL_CURRENT_PROGRAM, &m_saved.program);
    gl.glGetIntegerv(GL_ACTIVE_TEXTURE, &m_saved.activeUnit);
    m_saved.valid = true;
}

void SVGRenderOpenGLClass::RestoreState()
{
    // Does nothing without a matching SaveState. Clearing `valid` makes a second call harmless.
    if (!m_saved.valid)
        return;
    Graphics::IOpenGLES20& gl = *m_gl;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_saved.framebuffer));
    gl.glViewport(
        m_saved.viewport[0], m_saved.viewport[1], m_saved.viewport[2], m_saved.viewport[3]);
    m_saved.blend ? gl.glEnable(GL_BLEND) : gl.glDisable(GL_BLEND);
    gl.glBlendFunc(GLenum(m_saved.blendSource), GLenum(m_saved.blendDestination));
    m_saved.scissor ? gl.glEnable(GL_SCISSOR_TEST) : gl.glDisable(GL_SCISSOR_TEST);
    const float* c = m_saved.clearColour;
    gl.glClearColor(c[0], c[1], c[2], c[3]);
    gl.glUseProgram(GLuint(m_saved.program));
    gl.glActiveTexture(GLenum(m_saved.activeUnit));
    m_saved.valid = false;
}

void SVGRenderOpenGLClass::OnBeginDocument(const Vector2& size)
{
    Graphics::IOpenGLES20& gl = *m_gl;
    SaveState();
    // The framebuffer is made once and reused by every later document.
    if (m_framebuffer == 0)
        gl.glGenFramebuffers(1, &m_framebuffer);
    // With no buffers bound, the shaders' vertex pointers read client memory. The loop disables
    // attribute arrays 0 to 9, which other code may have left on.
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (GLuint i = 0; i < 10; ++i)
        gl.glDisableVertexAttribArray(i);
    m_documentWidth = int(size.x);
    m_documentHeight = int(size.y);
    // A requested size of 1 or more takes priority. A 300 by 200 document with no request gets a
    // 512 by 256 texture.
    m_textureWidth
        = RoundUpToPowerOfTwo(m_requestedWidth >= 1 ? m_requestedWidth : m_documentWidth);
    m_textureHeight
        = RoundUpToPowerOfTwo(m_requestedHeight >= 1 ? m_requestedHeight : m_documentHeight);
    // The old texture is first attached to the bound framebuffer, so deleting it also detaches it.
    if (m_renderTexture != 0) {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        gl.glFramebufferTexture2D(
            GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_renderTexture, 0);
        gl.glDeleteTextures(1, &m_renderTexture);
    }
    gl.glGenTextures(1, &m_renderTexture);
    gl.glBindTexture(GL_TEXTURE_2D, m_renderTexture);
    // RGB in 5-6-5 bits, with no alpha channel and no initial contents until the clear below.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, m_textureWidth, m_textureHeight, 0, GL_RGB,
        GL_UNSIGNED_SHORT_5_6_5, nullptr);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.glFramebufferTexture2D(
        GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_renderTexture, 0);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glViewport(0, 0, m_textureWidth, m_textureHeight);
    // The document background is opaque white.
    gl.glClearColor(1, 1, 1, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT);
}

void SVGRenderOpenGLClass::OnEndDocument()
{
    RestoreState();
}

void SVGRenderOpenGLClass::OnRenderRect(COM::AutoRefCount<SVGConstClass>& node)
{
    // Null when the shader could not be allocated, in which case the rect is skipped.
    SVGSolidShaderClass* solid = SVGSolidShaderClass::GetInstance(m_gl, GetAllocator());
    if (solid == nullptr)
        return;
    const Vector4 size = node->Size();
    // The fill covers the node's box from its origin. The outline follows in the stroke colour,
    // and either is skipped by the shader when its alpha is near zero.
    solid->Render(node->Transform(), {0, 0}, {size.x, size.y}, node->FillColour(), DocumentSize(),
        TextureSize());
    DrawBoundingBox(node, node->StrokeColour(), float(node->StrokeWidth()));
}

void SVGRenderOpenGLClass::DrawBoundingBox(
    COM::AutoRefCount<SVGConstClass>& node, const Vector4& colour, float w) const
{
    SVGSolidShaderClass* solid = SVGSolidShaderClass::GetInstance(m_gl, GetAllocator());
    if (solid == nullptr)
        return;
    const Vector4 size = node->Size();
    // With W 100, H 50 and w 2, the bars are the top at (-1, -1) sized 102 by 2, the left at (-1,
    // -1) sized 2 by 52, the right at (99, -1), and the bottom at (-1, 49).
    const float W = size.x, H = size.y, half = w / 2;
    const Vector2 bars[4][2] = {
        {{-half, -half}, {W + w, w}},
        {{-half, -half}, {w, H + w}},
        {{W - half, -half}, {w, H + w}},
        {{-half, H - half}, {W + w, w}},
    };
    for (const auto& bar : bars)
        solid->Render(node->Transform(), bar[0], bar[1], colour, DocumentSize(), TextureSize());
}

void SVGRenderOpenGLClass::OnRenderLine(COM::AutoRefCount<SVGConstClass>& node)
{
    SVGSolidShaderClass* solid = SVGSolidShaderClass::GetInstance(m_gl, GetAllocator());
    if (solid == nullptr)
        return;
    const int width = node->StrokeWidth();
    // Integer halving: a stroke of 3 gives a quad starting at y -1 with height size.y plus 3.
    const int half = width / 2;
    const Vector4 size = node->Size();
    solid->Render(node->Transform(), {0, float(-half)}, {size.x, size.y + float(width)},
        node->StrokeColour(), DocumentSize(), TextureSize());
}

void SVGRenderOpenGLClass::OnRenderImage(COM::AutoRefCount<SVGConstClass>& node)
{
    SVGImageShaderClass* image = SVGImageShaderClass::GetInstance(m_gl, GetAllocator());
    if (image == nullptr)
        return;
    // Blending is switched on here and stays on for later nodes until RestoreState.
    m_gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_gl->glEnable(GL_BLEND);
    const std::string& key = node->XLinkHREF();
    auto cached = m_imageCache.find(key);
    // The first use of a reference loads it, and every later use, in this or a later document,
    // reuses that texture.
    if (cached == m_imageCache.end()) {
        unsigned alpha = 0;
        const unsigned texture = LoadImageIntoTexture(key, &alpha);
        cached = m_imageCache.emplace(key, std::make_pair(texture, alpha)).first;
    }
    const Vector4 size = node->Size();
    image->Render(node->Transform(), cached->second.first, cached->second.second, {size.x, size.y},
        DocumentSize());
}

void SVGRenderOpenGLClass::FreeCachedTextures()
{
    for (const auto& entry : m_imageCache) {
        FinishedWithTexture(entry.second.first);
        // An alpha texture of 0 means none, so it is not handed back.
        if (entry.second.second != 0)
            FinishedWithTexture(entry.second.second);
    }
    m_imageCache.clear();
}

} // namespace Qorv::SVG
