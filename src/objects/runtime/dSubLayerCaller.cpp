/*
 * Runs a stored invocation when the "CallMe" selector is performed. Each call first sweeps the
 * shared list of delayed selectors. Entries whose timer is gone or invalid are freed. Then the
 * caller's own invocation is invoked.
 */
#include "objects/runtime/dSubLayerCaller.h"

#include "objects/runtime/dInvocation.h"
#include "objects/runtime/dTimer.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dSubLayerCaller, "dSubLayerCaller", dObject)

CArrayT<_DelayedSelector*> dSubLayerCaller::g_delayedSelectors;

// Registers CallMe during static initialisation, so performSelector("CallMe") on a caller reaches
// it.
[[maybe_unused]] static const bool kCallMeRegistered
    = (dSubLayerCaller::staticClass()->_addMethod("CallMe", _dMethod(&dSubLayerCaller::CallMe)),
        true);

dSubLayerCaller* dSubLayerCaller::initWithInvocation(dInvocation* invocation)
{
    dObject::init();
    m_pInvocation = invocation;
    return this;
}

dSubLayerCaller::~dSubLayerCaller()
{
    // The destructor gives back one reference to the invocation stored at init.
    if (m_pInvocation != nullptr) {
        m_pInvocation->release();
    }
}

dObject* dSubLayerCaller::CallMe(dArray*)
{
    // i advances only past kept entries, because a removal shifts the next entry into slot i. With
    // [valid, invalid, valid], slot 1 is removed and the third entry is then checked at index 1.
    long i = 0;
    while (i < g_delayedSelectors.count()) {
        _DelayedSelector* entry = g_delayedSelectors.itemAtIndex(i);
        if (entry->timer != nullptr && entry->timer->isValid()) {
            ++i;
            continue;
        }
        g_delayedSelectors.removeObjectAtIndex(i);
        if (entry->timer != nullptr) {
            entry->timer->release();
        }
        if (entry->invocation != nullptr) {
            entry->invocation->release();
        }
        delete[] entry->arguments;
        delete entry;
    }
    if (m_pInvocation != nullptr) {
        m_pInvocation->invoke();
    }
    return nullptr;
}

} // namespace dCocoa
