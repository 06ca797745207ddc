// Issuing the batch to GL.

#include "gfx/gles/IOpenGLES20.h"
#include "gfx/lumora/ITextureManagerService.h"
#include "gfx/lumora/LMGameServices.h"
#include "gfx/lumora/cGraphics2D.h"
#include "gfx/lumora/cTexture.h"

namespace Lumora {

// Runs on the first flush after SetStates. It turns on alpha blending, unbinds buffers so the
// attribute pointers address client memory, and disables attributes above 2.
void cGraphics2D::SetUpGLState()
{
    Qorv::Graphics::IOpenGLES20& gl = *m_gl;
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    PointArrays();
    GLint attributes = 0;
    gl.glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint index = 3; index < attributes; ++index)
        gl.glDisableVertexAttribArray(GLuint(index));
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // By flush time the batch's vertices are already transformed, so the identity applies only to
    // vertices added afterwards.
    UpdateUniformMV(identity);
}

// Returns the program type to use, the alpha program only when a second texture exists.
int cGraphics2D::BindCommandTextures(const DrawCommand& command)
{
    Qorv::Graphics::IOpenGLES20& gl = *m_gl;
    GLuint first = 0;
    GLuint second = 0;
    if (command.kind == kKindGLTexture) {
        first = GLuint(command.texture);
        // Values below 1 mean no alpha texture.
        second = command.secondTexture >= 1 ? GLuint(command.secondTexture) : 0;
    } else {
        ITextureManagerService* textures = LMGameServices::GetInstance().GetTextureManagerService();
        cTexture* texture = textures ? textures->GetTexture(command.texture) : nullptr;
        // An unknown key binds nothing, so the textured program draws with whatever unit 0 already
        // holds.
        if (texture == nullptr)
            return kProgramTexture;
        first = texture->m_glName;
        second = texture->m_glAlphaName;
    }
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, first);
    if (second == 0)
        return kProgramTexture;
    gl.glActiveTexture(GL_TEXTURE1);
    gl.glBindTexture(GL_TEXTURE_2D, second);
    return kProgramTextureAlpha;
}

void cGraphics2D::UseProgram(int type)
{
    // Skips glUseProgram and the projection upload when the program is already current.
    if (m_programs[type] == m_currentProgram)
        return;
    m_currentProgram = m_programs[type];
    m_gl->glUseProgram(m_currentProgram);
    const float w = float(m_width), h = float(m_height);
    // Column-major orthographic map: x 0..w to -1..1 and y 0..h to 1..-1; with w 800, x 400 maps
    // to 0.
    const float projection[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    m_gl->glUniformMatrix4fv(m_projMat[type], 1, GL_FALSE, projection);
}

void cGraphics2D::DrawCommands()
{
    const int vertices = VertexCount();
    for (int i = 0; i <= m_lastCommand; ++i) {
        const DrawCommand& command = m_commands[i];
        // Each command runs up to the next command's first vertex; the last runs to the end of the
        // batch.
        const int end = i < m_lastCommand ? m_commands[i + 1].firstVertex : vertices;
        const int type
            = command.kind == kKindColour ? int(kProgramColour) : BindCommandTextures(command);
        UseProgram(type);
        m_gl->glDrawArrays(command.mode, command.firstVertex, end - command.firstVertex);
    }
}

void cGraphics2D::Flush()
{
    if (m_lastCommand < 0)
        return;
    if (m_currentProgram == 0)
        SetUpGLState();
    m_gl->glClearColor(0, 0, 0, 0);
    m_gl->glDisable(GL_CULL_FACE);
    FlushClip();
    DrawCommands();
    // The vertices are dropped, but the GL state and current program stay for the next flush.
    EmptyBatch();
}

} // namespace Lumora
