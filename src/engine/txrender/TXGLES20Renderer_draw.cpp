// The operations that reach GL: bringing the state over, draws, clears,
// buffer objects, frame buffers and the viewport.
#include "engine/txrender/TXGLES20Renderer.h"

#include "gfx/gles/IOpenGLES20.h"
#include "gfx/gles/IOpenGLES20Ext.h"

namespace tarnex {

namespace {
// Indexed by the BufferClearType value, so type 3, for example, clears both color and depth.
const GLbitfield kClearMasks[7] = {GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT,
    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
    GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT};
// Indexed directly by the DrawMode value. The draw calls reject modes outside kPoints to
// kTriangleFan before indexing.
const GLenum kDrawModes[7] = {GL_POINTS, GL_LINE_STRIP, GL_LINE_LOOP, GL_LINES, GL_TRIANGLES,
    GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};

// Out-of-range types give 0, so glClear then clears no buffer.
GLbitfield clearMask(int type)
{
    return type >= 0 && type < 7 ? kClearMasks[type] : 0;
}
GLenum bufferTarget(int target)
{
    // Only target 1 is the index buffer. Every other value selects the vertex buffer.
    return target == 1 ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
}
GLenum usageHint(int usage)
{
    // Only usage 1 is dynamic. Every other value is treated as static.
    return usage == 1 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
}
} // namespace

// The order matters. The applied copy first takes the dirty differences of type from the virtual
// state, then the virtual dirty flags are cleared, and only then does the applied copy send its
// own dirty part. Clearing the flags first would lose the pending changes.
void TXGLES20Renderer::flushState(ApplyType type)
{
    m_applied.applyDirtyDifferencesFromState(m_virtual, type);
    m_virtual.clearDirty(type);
    m_applied.commitDirty(type);
}

// Unlike flushState, the last step commits the whole applied state rather than only its dirty
// part. This is what puts GL back in line after outside GL drawing.
void TXGLES20Renderer::commitState()
{
    m_applied.applyDirtyDifferencesFromState(m_virtual, kApplyAll);
    m_virtual.clearDirty(kApplyAll);
    m_applied.commit(kApplyAll);
}

void TXGLES20Renderer::clear(BufferClearType type)
{
    // Flushed first so the clear color, masks and scissor set before the call are what GL clears
    // with.
    flushState(kApplyAll);
    if (m_pGL != nullptr)
        m_pGL->glClear(clearMask(type));
}

void TXGLES20Renderer::flush()
{
    flushState(kApplyAll);
    if (m_pGL != nullptr)
        m_pGL->glFlush();
}

// Counts follow the GL primitive rules. For example, a 10-vertex strip gives 8 triangles and 10
// vertices for triangles gives 3. A result of 0 or less adds no primitives, and a negative count
// adds no vertices.
void TXGLES20Renderer::countPrimitives(DrawMode mode, int count)
{
    int primitives = 0;
    switch (mode) {
    case kPoints:
    case kLineLoop:
        primitives = count;
        break;
    case kLineStrip:
        primitives = count - 1;
        break;
    case kLines:
        primitives = count / 2;
        break;
    case kTriangles:
        primitives = count / 3;
        break;
    case kTriangleStrip:
    case kTriangleFan:
        primitives = count - 2;
        break;
    }
    if (primitives > 0)
        m_uPrimitiveCount += static_cast<uint32_t>(primitives);
    if (count > 0)
        m_uVertexCount += static_cast<uint32_t>(count);
}

void TXGLES20Renderer::drawElements(
    DrawMode mode, int count, VertexAttribDataType type, const void* indices)
{
    // An out-of-range mode draws nothing, flushes nothing and counts nothing.
    if (mode < kPoints || mode > kTriangleFan)
        return;
    flushState(kApplyAll);
    if (m_pGL != nullptr)
        m_pGL->glDrawElements(kDrawModes[mode], count, glDataType(type), indices);
    countPrimitives(mode, count);
}

void TXGLES20Renderer::drawArrays(DrawMode mode, int first, int count)
{
    if (mode < kPoints || mode > kTriangleFan)
        return;
    flushState(kApplyAll);
    if (m_pGL != nullptr)
        m_pGL->glDrawArrays(kDrawModes[mode], first, count);
    countPrimitives(mode, count);
}

void TXGLES20Renderer::bufferData(BufferTarget target, int size, const void* data, UsageHint usage)
{
    // Buffer operations flush only the buffer part of the state, so the intended buffer is bound
    // while other changes stay pending.
    flushState(kApplyBuffers);
    if (m_pGL != nullptr)
        m_pGL->glBufferData(bufferTarget(target), size, data, usageHint(usage));
}

void TXGLES20Renderer::bufferSubData(BufferTarget target, int offset, int size, const void* data)
{
    flushState(kApplyBuffers);
    if (m_pGL != nullptr)
        m_pGL->glBufferSubData(bufferTarget(target), offset, size, data);
}

void* TXGLES20Renderer::mapBuffer(BufferTarget target)
{
    flushState(kApplyBuffers);
    // Mapping needs the extension interface. Without it, or without GL, the call returns null, and
    // a returned mapping is write-only.
    Qorv::Graphics::IOpenGLES20Ext* ext = m_pGL != nullptr ? m_pGL->GetGLES20Ext() : nullptr;
    if (ext == nullptr)
        return nullptr;
    return ext->glMapBufferOES(bufferTarget(target), GL_WRITE_ONLY_OES);
}

int TXGLES20Renderer::unmapBuffer(BufferTarget target)
{
    flushState(kApplyBuffers);
    Qorv::Graphics::IOpenGLES20Ext* ext = m_pGL != nullptr ? m_pGL->GetGLES20Ext() : nullptr;
    if (ext == nullptr)
        return 0;
    // Returns GL's result, or 0 when there is no extension interface.
    return ext->glUnmapBufferOES(bufferTarget(target));
}

// No flush is needed, since generating names binds nothing.
void TXGLES20Renderer::genBuffers(int n, unsigned int* names)
{
    if (m_pGL != nullptr)
        m_pGL->glGenBuffers(n, names);
}

void TXGLES20Renderer::deleteBuffers(int n, unsigned int* names)
{
    // A buffer still bound is unbound in GL first.
    for (int i = 0; i < n; ++i) {
        // Name 0 is skipped. Each other name is compared with the virtual bindings only.
        if (names[i] != 0 && names[i] == m_virtual.getVertexBuffer())
            m_virtual.setVertexBuffer(0);
        else if (names[i] != 0 && names[i] == m_virtual.getIndexBuffer())
            m_virtual.setIndexBuffer(0);
    }
    // The unbinding is flushed before the deletion, and each deleted name is passed to the applied
    // state through forgetBuffer.
    flushState(kApplyBuffers);
    for (int i = 0; i < n; ++i)
        m_applied.forgetBuffer(names[i]);
    if (m_pGL != nullptr)
        m_pGL->glDeleteBuffers(n, names);
}

void TXGLES20Renderer::genFrameBuffers(int n, unsigned int* names)
{
    if (m_pGL != nullptr)
        m_pGL->glGenFramebuffers(n, names);
}

// Frame buffer calls go to GL directly, with no flush and no record in either state copy.
void TXGLES20Renderer::bindFrameBuffer(unsigned int name)
{
    if (m_pGL != nullptr)
        m_pGL->glBindFramebuffer(GL_FRAMEBUFFER, name);
}

void TXGLES20Renderer::attachTextureToFrameBuffer(unsigned int texture)
{
    if (m_pGL != nullptr)
        m_pGL->glFramebufferTexture2D(
            GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
}

// Unlike clear, this does not flush the pending state first.
void TXGLES20Renderer::clearFrameBuffer(BufferClearType type)
{
    if (m_pGL != nullptr)
        m_pGL->glClear(clearMask(type));
}

void TXGLES20Renderer::setViewport(const TXRect& rect)
{
    if (m_pGL != nullptr)
        m_pGL->glViewport(rect.x, rect.y, rect.width, rect.height);
}

// The viewport is read back from GL, not from a state copy. A null rect, or no GL interface,
// leaves the caller's rect untouched.
void TXGLES20Renderer::getViewport(TXRect* rect)
{
    if (rect == nullptr || m_pGL == nullptr)
        return;
    GLint v[4] = {};
    m_pGL->glGetIntegerv(GL_VIEWPORT, v);
    *rect = {v[0], v[1], v[2], v[3]};
}

} // namespace tarnex
