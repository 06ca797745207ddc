#pragma once
// The platform's GL ES extension entry points. An entry the platform lacks is
// null and must not be called; check the GL_EXTENSIONS string first.

#include "gfx/gles/GlesEntryPoints.h"

namespace Qorv::Graphics {

class IOpenGLES20Ext {
public:
#define QORV_GLES_DECLARE(result, name, parameters, arguments) virtual result name parameters = 0;
    QORV_GLES_EXT_FUNCTIONS(QORV_GLES_DECLARE, QORV_GLES_DECLARE)
#undef QORV_GLES_DECLARE

    virtual ~IOpenGLES20Ext() = default;
};

} // namespace Qorv::Graphics
