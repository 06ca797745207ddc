/*
 * Frees the owned buffer when the holder is deallocated.
 */
#include "objects/runtime/dStringDataHolder.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dStringDataHolder, "dStringDataHolder", dObject)

dStringDataHolder* dStringDataHolder::initWithBuffer(char* buffer)
{
    dObject::init();
    // On a second initialisation, the earlier buffer is freed before the new one is taken.
    delete[] m_pBuffer;
    m_pBuffer = buffer;
    return this;
}

void dStringDataHolder::dealloc()
{
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
    dObject::dealloc();
}

} // namespace dCocoa
