#pragma once
// The GL ES 2.0 interface object. Most entry points forward one GL call
// unchanged. On top it keeps, for the whole process:
//   - a deferred texture-unit selection: glActiveTexture only records the unit;
//     a bind or upload that needs it selects it in GL;
//   - a cache of the texture bound per unit (one table for GL_TEXTURE_2D, one
//     shared by every other target) that drops binds of the bound name, and
//     forgets names passed to glDeleteTextures, because GL hands deleted names
//     out again at once;
//   - a filter that drops redundant enables and disables of attribute arrays
//     0 to 15 (higher indices are ignored).
// The OpenGL ES 3.0 entry points do nothing and return 0. The shared state
// starts as GL's initial state, and again with each new object, since the
// display makes one object per fresh context. Main thread only.

#include "gfx/gles/GlesCoreTable.h"
#include "gfx/gles/IGraphicsContext.h"
#include "gfx/gles/IOpenGLES20.h"
#include "gfx/gles/IOpenGLES20Impl.h"

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Graphics {

class OpenGLES20Ext;

class OpenGLES20 : public IGraphicsContext, public IOpenGLES20, public IOpenGLES20Impl {
public:
    // Texture units the binding cache covers; binds on other units always reach GL.
    static constexpr int kCachedTextureUnits = 100;
    static constexpr unsigned kFilteredAttributeArrays = 16;

    // With kGLESVersion20 the extension entry points are taken from the GL
    // library through `allocator` (the default allocator when null); a failed
    // allocation leaves GetGLES20Ext() null. `core` replaces the GL library's
    // functions (tests); it must outlive the object.
    OpenGLES20(Allocator::ICoreAllocator* allocator, GLESVersion version,
        const GlesCoreTable* core = nullptr);
    ~OpenGLES20() override;
    OpenGLES20(const OpenGLES20&) = delete;
    OpenGLES20& operator=(const OpenGLES20&) = delete;

    void* GetGraphicsInterface(const char* name) override;
    void PrintState() override { }

#define QORV_GLES_OVERRIDE(result, name, parameters, arguments) result name parameters override;
    QORV_GLES20_CORE_FUNCTIONS(QORV_GLES_OVERRIDE, QORV_GLES_OVERRIDE, QORV_GLES_OVERRIDE)
    QORV_GLES30_FUNCTIONS(QORV_GLES_OVERRIDE)
#undef QORV_GLES_OVERRIDE

    void* glGetProcAddress(const char*) override
    {
        return nullptr;
    }
    GLESVersion GetGLESVersion() override
    {
        return m_version;
    }
    IOpenGLES20Ext* GetGLES20Ext() override;

    // Counts the objects made in this process: each stands for a fresh
    // context, so GL objects made under an older count belong to a context
    // that may be gone.
    static unsigned ContextGeneration();

    void InitShaderCache(const char*, const char*) override { }
    const char* QueryShaderCacheReadOnlyPath() override
    {
        return nullptr;
    }
    const char* QueryShaderCacheWritablePath() override
    {
        return nullptr;
    }

private:
    void ApplyPendingTextureUnit();

    Allocator::ICoreAllocator* m_allocator;
    GLESVersion m_version;
    OpenGLES20Ext* m_ext = nullptr;
    const GlesCoreTable& m_core;
};

} // namespace Qorv::Graphics
