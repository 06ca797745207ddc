/*
 * Initializes the holder with key 1; deallocation clears both key and value first.
 */
#include "objects/runtime/dTLS.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dTLS, "dTLS", dObject)

dTLS* dTLS::init()
{
    dObject::init();
    m_iKey = 1;
    return this;
}

void dTLS::dealloc()
{
    m_iKey = 0;
    m_pValue = nullptr;
    dObject::dealloc();
}

} // namespace dCocoa
