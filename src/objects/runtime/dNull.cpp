/*
 * Registers dNull with a shared instance that is made on first request and kept in the static
 * pool.
 */
#include "objects/runtime/dNull.h"

#include "objects/runtime/dAutoPool.h"

namespace dCocoa {

D_IMPLEMENT_SINGLETON_CLASS(dNull, "dNull", dObject)

} // namespace dCocoa
