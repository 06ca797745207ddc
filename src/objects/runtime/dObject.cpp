#include "objects/runtime/dObject.h"

namespace dCocoa {

dObject::dObject()
    : m_pSelf(this)
{
}

const dObject* dObject::retain() const
{
    ++m_iRetainCount;
    return m_pSelf;
}

void dObject::release() const
{
    if (m_iRetainCount <= 0) {
        return; // released once too often: a programmer error, never a double free
    }
    if (--m_iRetainCount == 0) {
        dObject* self = const_cast<dObject*>(this);
        self->dealloc();
        delete self;
    }
}

} // namespace dCocoa
