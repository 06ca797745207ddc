/*
 * Creates the notification centre's single shared instance and gives it an empty observer table
 * and a critical section, releasing both when it is deallocated. Unlike the generic singleton
 * macro, this accessor also calls init before handing the instance to the top pool.
 */
#include "objects/runtime/dCenter.h"

#include "objects/runtime/dArray.h"
#include "objects/runtime/dAutoPool.h"
#include "objects/runtime/dDictT.h"
#include "objects/runtime/dLocks.h"
#include "objects/runtime/dString.h"

namespace dCocoa {

D_IMPLEMENT_CLASS_WITH(dCenter, "dCenter", dObject, _singleton_impl, nullptr, nullptr)

dCenter* dCenter::_singleton_impl()
{
    static dCenter* instance = nullptr;
    if (instance == nullptr) {
        instance = _alloc_impl();
        if (instance != nullptr) {
            instance->init();
            dAutoPool::topPool()->addObject(instance);
        }
    }
    return instance;
}

dCenter* dCenter::init()
{
    dObject::init();
    // The null checks let init run a second time without replacing a table or lock that already
    // exists.
    if (m_pObservers == nullptr) {
        m_pObservers = dDictT<dString, dArray>::_alloc_impl();
    }
    if (m_pLock == nullptr) {
        m_pLock = dCriticalSection::_alloc_impl();
        m_pLock->init();
    }
    return this;
}

void dCenter::dealloc()
{
    if (m_pObservers != nullptr) {
        m_pObservers->release();
        m_pObservers = nullptr;
    }
    if (m_pLock != nullptr) {
        m_pLock->release();
        m_pLock = nullptr;
    }
    dObject::dealloc();
}

} // namespace dCocoa
