#pragma once
// One trace point: its type, group, level, output bits and source location,
// and the tracer the helper table handed it. Constructing one registers it
// with the process-wide table; destroying it unregisters it.
//
// The group name is not copied: pass text that outlives the trace point.

#include "core/trace/TraceTypes.h"

#include <atomic>

namespace Qorv::Trace {

class ITracer;

class TraceHelper {
public:
    // Fills in the type's defaults (group, output, level), then registers, or
    // stays disabled and detached when there is no table (after Shutdown).
    TraceHelper(TraceType type, const char* group, int level, const ReportingLocation& location);
    virtual ~TraceHelper();
    TraceHelper(const TraceHelper&) = delete;
    TraceHelper& operator=(const TraceHelper&) = delete;

    // Called by the table, under its lock; null takes the tracer away.
    virtual void UpdateTracer(ITracer* tracer);
    virtual TraceType GetTraceType() const { return m_TraceType; }
    virtual uint32_t GetOutputType() const { return m_OutputType; }
    virtual int GetLevel() const { return m_Level; }
    virtual const char* GetGroupName() const { return m_pGroupName; }
    virtual const ReportingLocation* GetReportingLocation() const { return &m_ReportingLocation; }
    virtual void SetEnabled(bool enabled) { m_bEnabled.store(enabled, std::memory_order_relaxed); }

    bool IsEnabled() const { return m_bEnabled.load(std::memory_order_relaxed); }
    bool IsDetached() const { return m_bDetached.load(std::memory_order_relaxed); }
    bool IsTracerUpdated() const { return m_bTracerUpdated.load(std::memory_order_relaxed); }
    // The tracer to write through; null before set-up and after Shutdown.
    ITracer* GetTracer() const { return m_pTracer.load(std::memory_order_acquire); }

private:
    void ApplyTypeDefaults();

    // Flags and tracer change under the table's lock while other threads trace.
    std::atomic<bool> m_bEnabled {true};
    std::atomic<bool> m_bTracerUpdated {true};
    std::atomic<bool> m_bDetached {false};
    TraceType m_TraceType;
    uint32_t m_OutputType = 0;
    int m_Level;
    const char* m_pGroupName;
    ReportingLocation m_ReportingLocation;
    std::atomic<ITracer*> m_pTracer {nullptr}; // not owned
};

} // namespace Qorv::Trace
