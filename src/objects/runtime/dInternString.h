#pragma once
// An interned string: shared for the whole process, so retain and release
// do nothing and its count reads as the permanent value. Only the intern
// table's clean-up frees it. It reports dString's class record.

#include "objects/runtime/dString.h"

namespace dCocoa {

class dInternString : public dString {
public:
    static dInternString* _alloc_impl();

    dString* retain() const override { return const_cast<dInternString*>(this); }
    void release() const override { }
    long _get_retainCount() const override { return kPermanentRetainCount; }

    // dealloc, destructor and free, for the intern table's clean-up.
    void destroy();

protected:
    dInternString() = default;
};

} // namespace dCocoa
