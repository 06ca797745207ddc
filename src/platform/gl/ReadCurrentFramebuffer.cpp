/*
 * Reads back the default framebuffer of whatever GL context is current and restores the caller's
 * framebuffer binding and pack alignment afterwards. Also reports the current renderer's name.
 */
#include "platform/gl/GlContextBackends.h"

#include <GLES2/gl2.h>

namespace Platform::Gl {

bool ReadCurrentFramebuffer(unsigned width, unsigned height, FrameImage& image)
{
    // glGetString returns null without a current context, which is how "no context" is detected
    // here.
    if (glGetString(GL_VERSION) == nullptr || !image.Allocate(width, height))
        return false;
    GLint framebuffer = 0;
    GLint alignment = 4;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // Alignment 1 makes glReadPixels write tightly packed rows, as FrameImage stores them.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(
            0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        image.FlipRows();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    // An incomplete framebuffer leaves the image empty rather than zero-filled.
    if (!complete)
        image.Allocate(0, 0);
    return complete;
}

std::string CurrentRendererName()
{
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

} // namespace Platform::Gl
