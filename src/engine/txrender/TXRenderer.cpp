/*
 * s_pInstance points at the most recently constructed renderer; a destructor clears it only if it
 * still points there, and shutdown deletes it.
 */
#include "engine/txrender/TXRenderer.h"

namespace tarnex {

TXRenderer* TXRenderer::s_pInstance = nullptr;

TXRenderer::TXRenderer()
{
    s_pInstance = this;
}

TXRenderer::~TXRenderer()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void TXRenderer::shutdown()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

} // namespace tarnex
