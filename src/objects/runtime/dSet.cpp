/*
 * Defines dSet's run-time class record, registered under the name "dSet" with dObject as
 * superclass.
 */
#include "objects/runtime/dSet.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dSet, "dSet", dObject)

} // namespace dCocoa
