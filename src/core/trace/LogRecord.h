#pragma once
// A record handed to a formatter: its text and the trace point that made it.

namespace Qorv::Trace {

class TraceHelper;

class LogRecord {
public:
    explicit LogRecord(const TraceHelper* point)
        : m_pTraceHelper(point)
    {
    }
    virtual ~LogRecord() = default;

    // The record's text; null reads as empty.
    virtual const char* GetText() const = 0;
    // The trace point, or null when the record has none.
    const TraceHelper* GetTraceHelper() const { return m_pTraceHelper; }

private:
    const TraceHelper* m_pTraceHelper;
};

} // namespace Qorv::Trace
