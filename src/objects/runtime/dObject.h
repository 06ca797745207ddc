#pragma once
// Root of the reference-counted object model. An object is created in two
// steps: the class's _alloc_impl() (a zero-filled heap block, count 1), then
// an initialiser, which returns the object or null. Whoever allocates or
// retains owns a reference and gives it back with release(); the release
// that reaches 0 runs dealloc(), then the destructor, then frees the block.
// autorelease() hands a reference to the current pool (dAutoPool). Counts
// are plain integers: every object of the runtime lives on the main thread.
//
// Each class declares itself with D_DECLARE_CLASS in its body and defines
// its run-time class record with D_IMPLEMENT_CLASS in its source file
// (dClass.h), which registers the record by name when the program starts.

#include <cstdint>

namespace dCocoa {

class dArray;
class dClass;
class dObject;

// A method callable by selector name: it takes the argument array (null
// without arguments) and returns an object that the caller does not own.
using dMethod = dObject* (dObject::*)(dArray*);

template <typename C> dMethod _dMethod(dObject* (C::*method)(dArray*))
{
    return static_cast<dMethod>(method);
}

// The runtime's assertion hooks: both return the condition; a false one is
// logged and otherwise changes nothing.
bool __TheAssertFunction(bool condition);
bool __TheConsoleAssert(bool condition, const char* message);

// A zero-filled block of `size` bytes from the process heap for a new
// instance, or null when memory ran out.
void* _dAllocInstanceBlock(unsigned long size);

class dObject {
public:
    // The retain count of objects that ignore retain and release.
    static constexpr int32_t kPermanentRetainCount = 2147483647;

    dObject(const dObject&) = delete;
    dObject& operator=(const dObject&) = delete;

    virtual dClass* runtimeClass() const;
    // Count + 1; returns the object.
    virtual dObject* retain() const;

protected:
    virtual ~dObject() = default;

public:
    virtual dObject* init() { return this; }
    virtual void release() const;
    // The address shifted right by 2.
    virtual unsigned long hash() const;
    // Identity.
    virtual bool isEqual(const dObject* other) const { return other == this; }
    // Not supported: an assertion, nothing changes.
    virtual void _set_retainCount(const long& count);
    virtual long _get_retainCount() const { return m_iRetainCount; }

protected:
    // Releases what the object owns; each override ends with its
    // superclass's dealloc.
    virtual void dealloc() { }

public:
    // Hands one reference to the current autorelease pool; returns the object.
    dObject* autorelease() const;
    // Releases once; 0 when that freed the object, else the new count.
    long release_check() const;
    // Calls the method registered for `selector` on this object's class
    // chain; null (and nothing done) when there is none. The result is not
    // retained for the caller.
    dObject* performSelector(const char* selector);
    dObject* performSelector(const char* selector, dObject* argument);

    static dClass* staticClass();
    static dClass* _superClass() { return nullptr; }

protected:
    dObject();

private:
    const dObject* m_pSelf;
    mutable int32_t m_iRetainCount = 1;
};

// Retains `value`, releases what `member` held, stores `value`.
template <typename T> void _dRetainAssign(T*& member, T* value)
{
    if (value != nullptr) {
        value->retain();
    }
    if (member != nullptr) {
        member->release();
    }
    member = value;
}

} // namespace dCocoa
