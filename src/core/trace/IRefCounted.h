#pragma once
// The common base of the library's reference-counted interfaces.

#include "core/trace/TraceTypes.h"

namespace Qorv::Trace {

class IRefCounted {
public:
    static constexpr InterfaceId kInterfaceId = 0xee3f516e;

    // Both return the new count; the last Release destroys the object.
    virtual int AddRef() = 0;
    virtual int Release() = 0;

protected:
    virtual ~IRefCounted() = default;

public:
    // The object as the interface `id`, or null when it does not implement it.
    virtual void* AsInterface(InterfaceId id) = 0;
};

} // namespace Qorv::Trace
