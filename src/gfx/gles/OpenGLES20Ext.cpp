/*
 * Fills and dispatches the extension table. LoadExtensions resolves entries by their exact names
 * through the platform. Entry looks an entry up by name with strcmp. Each method calls its stored
 * pointer directly.
 */
#include "gfx/gles/OpenGLES20Ext.h"

#include "platform/gl/GlProcAddress.h"

#include <cstring>

namespace Qorv::Graphics {

// The host's GL library exports only core functions; extension functions are
// resolved once here through the platform.
void OpenGLES20Ext::LoadExtensions()
{
#define QORV_GLES_LOAD(result, name, parameters, arguments)                                        \
    m_##name = reinterpret_cast<decltype(m_##name)>(Platform::Gl::GetGlProcAddress(#name));
// Entries in the first group of the list expand to nothing here, so their pointers keep their null
// initializers.
#define QORV_GLES_UNSET(result, name, parameters, arguments)
    QORV_GLES_EXT_FUNCTIONS(QORV_GLES_UNSET, QORV_GLES_LOAD)
#undef QORV_GLES_LOAD
#undef QORV_GLES_UNSET
}

void* OpenGLES20Ext::Entry(const char* name) const
{
// Both groups are searched, so a known but unloaded name yields null just like an unknown one;
// `name` must be non-null for strcmp.
#define QORV_GLES_ENTRY(result, entry, parameters, arguments)                                      \
    if (std::strcmp(name, #entry) == 0)                                                            \
        return reinterpret_cast<void*>(m_##entry);
    QORV_GLES_EXT_FUNCTIONS(QORV_GLES_ENTRY, QORV_GLES_ENTRY)
#undef QORV_GLES_ENTRY
    return nullptr;
}

#define QORV_GLES_CALL(result, name, parameters, arguments)                                        \
    result OpenGLES20Ext::name parameters                                                          \
    {                                                                                              \
        return m_##name arguments;                                                                 \
    }
QORV_GLES_EXT_FUNCTIONS(QORV_GLES_CALL, QORV_GLES_CALL)
#undef QORV_GLES_CALL

} // namespace Qorv::Graphics
