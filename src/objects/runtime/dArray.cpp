/*
 * Defines dArray's class implementation, with dObject as its parent class.
 */
#include "objects/runtime/dArray.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dArray, "dArray", dObject)

} // namespace dCocoa
