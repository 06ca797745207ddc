/*
 * Destroys the text renderer singleton and its two buffers; the image scale setter does nothing.
 */
#include "gfx/lumora/TextRenderer.h"

namespace Lumora {

TextRenderer* TextRenderer::s_instance = nullptr;

TextRenderer::~TextRenderer()
{
    delete[] m_glyphBuffer;
    delete[] m_vertexBuffer;
}

int TextRenderer::ReleaseInstance()
{
    delete s_instance;
    s_instance = nullptr;
    return 0;
}

void SetExpectedImageScaleFactor(float) { }

} // namespace Lumora
