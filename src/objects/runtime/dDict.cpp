/*
 * Registers the dDict class record under dObject at start-up.
 */
#include "objects/runtime/dDict.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dDict, "dDict", dObject)

} // namespace dCocoa
