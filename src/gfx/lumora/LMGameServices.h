#pragma once
// The process-wide registry of the 2-D framework: the resource and texture
// services, the GL ES interface, and a recursive lock that guards GL uploads
// made on the framework's behalf. Created on first use, never destroyed.

#include "core/thread/Futex.h"

namespace Qorv::Graphics {
class IOpenGLES20;
}

namespace Lumora {

class IResourceManagerService;
class ITextureManagerService;

class LMGameServices {
public:
    static LMGameServices& GetInstance();

    // Each replaces the service registered before; null unregisters.
    void RegisterService(IResourceManagerService* service) { m_resourceManager = service; }
    void RegisterService(ITextureManagerService* service) { m_textureManager = service; }
    ITextureManagerService* GetTextureManagerService() const { return m_textureManager; }

    void SetGraphicContext(Qorv::Graphics::IOpenGLES20* gl) { m_gl = gl; }
    Qorv::Graphics::IOpenGLES20* GetGraphicsContext20() const { return m_gl; }

    // Takes the GL lock for the calling thread (one more level when held).
    void AcquireThreadGC();
    // Drops one level; ignored unless the calling thread holds the lock.
    void ReleaseThreadGC();

private:
    LMGameServices() = default;

    IResourceManagerService* m_resourceManager = nullptr;
    ITextureManagerService* m_textureManager = nullptr;
    Qorv::Graphics::IOpenGLES20* m_gl = nullptr;
    Qorv::Thread::Futex m_lock {256};
};

} // namespace Lumora
