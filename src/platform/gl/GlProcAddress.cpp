#include "platform/gl/GlProcAddress.h"

#include <EGL/egl.h>

namespace Platform::Gl {

// EGL's dispatch stubs serve contexts made through EGL and, with the GL
// vendor-neutral dispatch library, SDL's contexts as well.
void* GetGlProcAddress(const char* name)
{
    return name ? reinterpret_cast<void*>(eglGetProcAddress(name)) : nullptr;
}

} // namespace Platform::Gl
