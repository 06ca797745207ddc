/*
 * Registers the dError class record under dObject at start-up.
 */
#include "objects/runtime/dError.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dError, "dError", dObject)

} // namespace dCocoa
