#pragma once
// The one way to OpenGL ES for every drawing part of the program. Each GL
// entry point has the parameters and result of the GL ES function of the same
// name. Reached by the name "Qorv::Graphics::IOpenGLES20" through the display.

#include "gfx/gles/GlesEntryPoints.h"
#include "gfx/gles/GlesTypes.h"

namespace Qorv::Graphics {

class IOpenGLES20Ext;

class IOpenGLES20 {
public:
#define QORV_GLES_DECLARE(result, name, parameters, arguments) virtual result name parameters = 0;
    QORV_GLES20_CORE_FUNCTIONS(QORV_GLES_DECLARE, QORV_GLES_DECLARE, QORV_GLES_DECLARE)
    QORV_GLES30_FUNCTIONS(QORV_GLES_DECLARE)
#undef QORV_GLES_DECLARE

    // Always null: entry points are never looked up by name.
    virtual void* glGetProcAddress(const char* name) = 0;
    virtual GLESVersion GetGLESVersion() = 0;
    // The extension entry points, or null.
    virtual IOpenGLES20Ext* GetGLES20Ext() = 0;

protected:
    ~IOpenGLES20() = default; // not deleted through this interface
};

} // namespace Qorv::Graphics
