#pragma once
// The registry of trace points, which hands each of them the current tracer.

#include "core/trace/IRefCounted.h"

namespace Qorv::Trace {

class ITracer;
class TraceHelper;

class ITraceHelperTable : public IRefCounted {
public:
    static constexpr InterfaceId kInterfaceId = 0x6e8d0051;

    // Hands the stored tracer (or `tracer`, which is then stored) to every trace point.
    virtual void UpdateTracer() = 0;
    virtual void UpdateTracer(ITracer* tracer) = 0;
    virtual void SetAllEnabled(bool enabled) = 0;
    virtual void RegisterHelper(TraceHelper& point) = 0;
    virtual void UnregisterHelper(TraceHelper& point) = 0;
    // A new trace point from the library allocator (never freed by the
    // library), registered like any other; null when memory ran out.
    virtual TraceHelper* ReserveHelper(
        TraceType type, const char* group, int level, const ReportingLocation& location)
        = 0;
};

} // namespace Qorv::Trace
