#pragma once
// A tracer writes the texts of trace points.

#include "core/trace/IRefCounted.h"

#include <cstdarg>
#include <cstdint>

namespace Qorv::Trace {

class TraceHelper;

class ITracer : public IRefCounted {
public:
    static constexpr InterfaceId kInterfaceId = 0x6c7ca8e4;

    // Writes `text` for `point`; 0 for a null text or a re-entered call, else
    // the alert's result (0 without an alert).
    virtual int32_t Trace(const TraceHelper& point, const char* text) = 0;
    // Formats, then as Trace; 0 when the text needs the whole buffer or more.
    virtual int32_t TraceV(const TraceHelper& point, const char* format, va_list args) = 0;
    virtual bool IsFiltered(const TraceHelper& point) = 0;
    virtual void SetFlushOnWrite(bool flush) = 0;
    virtual bool GetFlushOnWrite() = 0;
    // Destroys the tracer; called by the last Release.
    virtual void FinalRelease() = 0;
};

} // namespace Qorv::Trace
