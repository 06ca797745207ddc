/*
 * Defines the error-level setter as an empty function that ignores its argument.
 */
#include "gfx/gles/GlesTypes.h"

namespace Qorv::Graphics {

void GlesSetErrorLevel(ErrorLevel) { }

} // namespace Qorv::Graphics
