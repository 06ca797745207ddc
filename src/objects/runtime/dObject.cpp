/*
 * Implements the base object. Instances come from zeroed malloc blocks. When the retain count
 * drops to zero, release frees the object through dealloc, the destructor and free, and
 * autorelease hands it to the current pool. Assertions here only trace an error and return the
 * condition. performSelector runs a method by name through a temporary invocation.
 */
#include "objects/runtime/dObject.h"

#include "core/trace/TracePoint.h"
#include "objects/runtime/dAutoPool.h"
#include "objects/runtime/dClass.h"
#include "objects/runtime/dInvocation.h"

#include <cstdlib>
#include <cstring>

namespace dCocoa {

bool __TheAssertFunction(bool condition)
{
    return __TheConsoleAssert(condition, "assertion failed");
}

bool __TheConsoleAssert(bool condition, const char* message)
{
    if (!condition) {
        QORV_TRACE("Objects", Qorv::Trace::kLevelError, "%s", message);
    }
    return condition;
}

void* _dAllocInstanceBlock(unsigned long size)
{
    void* block = std::malloc(size);
    if (block != nullptr) {
        // Zeroing the block means any byte the constructor leaves unset reads as zero.
        std::memset(block, 0, size);
    }
    return block;
}

dObject::dObject()
    : m_pSelf(this)
{
}

dClass* dObject::staticClass()
{
    static dClass record(
        __assemblydCocoa(), "dObject", sizeof(dObject), 0, nullptr, nullptr, nullptr, nullptr);
    return &record;
}

[[maybe_unused]] static const bool kRegistereddObject = dObject::staticClass() != nullptr;

dClass* dObject::runtimeClass() const
{
    return staticClass();
}

dObject* dObject::retain() const
{
    ++m_iRetainCount;
    return const_cast<dObject*>(m_pSelf);
}

void dObject::release() const
{
    __TheConsoleAssert(m_iRetainCount == kPermanentRetainCount || m_iRetainCount < 65536,
        "retain count out of range");
    if (!__TheConsoleAssert(m_iRetainCount > 0, "object released once too often")) {
        return; // a programmer error; never a second free
    }
    if (--m_iRetainCount == 0) {
        auto* self = const_cast<dObject*>(this);
        void* block = dynamic_cast<void*>(self); // the whole object, whatever its bases
        // dealloc runs while the full object is still intact, so subclasses can release what they
        // hold before the destructor and free.
        self->dealloc();
        self->~dObject();
        std::free(block);
    }
}

unsigned long dObject::hash() const
{
    // Shifting by two drops the low address bits, which alignment usually leaves zero, so
    // neighbouring objects get different hashes.
    return static_cast<unsigned long>(reinterpret_cast<intptr_t>(this) >> 2);
}

void dObject::_set_retainCount(const long&)
{
    __TheConsoleAssert(false, "the retain count cannot be set");
}

dObject* dObject::autorelease() const
{
    dAutoPool::currentPool()->addObject(this);
    return const_cast<dObject*>(m_pSelf);
}

long dObject::release_check() const
{
    const long before = m_iRetainCount;
    release();
    // Answers the count after the release: a count of 3 gives 2, and a count of 1 gives 0 once the
    // object is gone.
    return before == 1 ? 0 : before - 1;
}

dObject* dObject::performSelector(const char* selector)
{
    return performSelector(selector, nullptr);
}

dObject* dObject::performSelector(const char* selector, dObject* argument)
{
    dInvocation* invocation = dInvocation::_alloc_impl();
    if (invocation == nullptr) {
        return nullptr;
    }
    invocation = invocation->initWithParamsNew(this, selector, argument);
    if (invocation == nullptr) {
        return nullptr;
    }
    invocation->invoke();
    dObject* result = invocation->returnValue();
    // The caller gets the result unretained. Releasing the invocation can release the result too,
    // so it stays valid only while something else holds it.
    invocation->release();
    return result;
}

} // namespace dCocoa
