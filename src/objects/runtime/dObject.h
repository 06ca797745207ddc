#pragma once
// Root of the reference-counted object model. Objects are created in two
// steps (allocate with count 1, then initialise) and destroyed when release
// brings the count to 0. Only what the preferences need exists so far: no
// class records, selectors or autorelease pools yet.

#include <cstdint>

namespace dCocoa {

class dObject {
public:
    dObject();
    dObject(const dObject&) = delete;
    dObject& operator=(const dObject&) = delete;

    // Count + 1; returns the object.
    const dObject* retain() const;
    // Count - 1; at 0 runs dealloc and frees the object.
    void release() const;
    virtual dObject* init() { return this; }
    int32_t _get_retainCount() const { return m_iRetainCount; }

protected:
    virtual ~dObject() = default;
    // Releases what the object owns; overrides end by calling the base's.
    virtual void dealloc() { }

private:
    const dObject* m_pSelf;
    mutable int32_t m_iRetainCount = 1;
};

} // namespace dCocoa
