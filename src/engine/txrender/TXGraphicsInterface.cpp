/*
 * Holds one process-wide lookup function and asks it for the GL ES 2.0 interface by name; until
 * one is installed, the answer is null.
 */
#include "engine/txrender/TXGraphicsInterface.h"

namespace tarnex {

namespace {
GraphicsInterfaceLookup g_lookup = nullptr;
}

void setGraphicsInterfaceLookup(GraphicsInterfaceLookup lookup)
{
    g_lookup = lookup;
}

Qorv::Graphics::IOpenGLES20* lookupOpenGLES20()
{
    if (g_lookup == nullptr)
        return nullptr;
    return static_cast<Qorv::Graphics::IOpenGLES20*>(g_lookup("Qorv::Graphics::IOpenGLES20"));
}

} // namespace tarnex
