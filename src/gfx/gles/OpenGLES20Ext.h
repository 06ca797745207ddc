#pragma once
// The extension entry points of a GL ES 2.0 context as a table of function
// pointers. LoadExtensions fills the entries the program may use from the GL
// library; every other entry stays null. Calls go through the entry unchecked.

#include "gfx/gles/IOpenGLES20Ext.h"

namespace Qorv::Graphics {

class OpenGLES20Ext final : public IOpenGLES20Ext {
public:
#define QORV_GLES_OVERRIDE(result, name, parameters, arguments) result name parameters override;
    QORV_GLES_EXT_FUNCTIONS(QORV_GLES_OVERRIDE, QORV_GLES_OVERRIDE)
#undef QORV_GLES_OVERRIDE

    void LoadExtensions();

    // The entry of `name`, for checks; null when unset or unknown.
    void* Entry(const char* name) const;

private:
#define QORV_GLES_FIELD(result, name, parameters, arguments)                                       \
    result(GL_APIENTRY* m_##name) parameters = nullptr;
    QORV_GLES_EXT_FUNCTIONS(QORV_GLES_FIELD, QORV_GLES_FIELD)
#undef QORV_GLES_FIELD
};

} // namespace Qorv::Graphics
