// The OpenGL ES 3.0 entry points of the GL ES 2.0 interface object: no GL
// call, no output written, 0 (null, false) returned.

#include "gfx/gles/OpenGLES20.h"

#include <type_traits>

namespace Qorv::Graphics {
namespace {

template <class Result> Result Nothing()
{
    if constexpr (!std::is_void_v<Result>)
        return Result {};
}

template <class... Arguments> void Ignore(const Arguments&...) { }

} // namespace

#define QORV_GLES_NOTHING(result, name, parameters, arguments)                                     \
    result OpenGLES20::name parameters                                                             \
    {                                                                                              \
        Ignore arguments;                                                                          \
        return Nothing<result>();                                                                  \
    }
QORV_GLES30_FUNCTIONS(QORV_GLES_NOTHING)
#undef QORV_GLES_NOTHING

} // namespace Qorv::Graphics
