/*
 * Holds an event's touch set, retained on init, made empty on demand and released in dealloc.
 */
#include "objects/views/UIEvent.h"

#include "objects/runtime/dSet.h"

D_IMPLEMENT_CLASS(UIEvent, "UIEvent", dCocoa::dObject)

UIEvent* UIEvent::initWithTouches(dCocoa::dSet* touches)
{
    dObject::init();
    dCocoa::_dRetainAssign(m_pTouches, touches);
    return this;
}

dCocoa::dSet* UIEvent::allTouches()
{
    if (m_pTouches == nullptr) {
        // The event owns this set the same way as a passed-in one, so dealloc releases it.
        m_pTouches = dCocoa::dSet::_alloc_impl();
    }
    return m_pTouches;
}

void UIEvent::dealloc()
{
    if (m_pTouches != nullptr) {
        m_pTouches->release();
        m_pTouches = nullptr;
    }
    dObject::dealloc();
}
