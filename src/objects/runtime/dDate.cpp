/*
 * Registers the dDate class record under dObject at start-up.
 */
#include "objects/runtime/dDate.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dDate, "dDate", dObject)

} // namespace dCocoa
