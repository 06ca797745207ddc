#pragma once
// The default tracer: prints a trace point's text (with its source location
// for levels above 99) and raises its alert through the process-wide dialog
// callback. Trace and TraceV are serialised by a recursive mutex; a trace
// raised on the same thread from inside the output path is dropped.
//
// Output goes to standard output unless a writer is set (tests capture
// records that way). The writer is called under the tracer's lock.
//
// Source locations name the build machine's files: debug builds print them,
// other builds only when asked (SetPrintLocations).

#include "core/stdc/Printf.h"
#include "core/thread/Mutex.h"
#include "core/trace/ITracer.h"
#include "core/trace/TraceTypes.h"
#include "core/trace/ZoneObject.h"

#include <atomic>

namespace Qorv::Trace {

class Tracer : public ITracer, public ZoneObject {
public:
    Tracer() = default;

    int AddRef() override;
    int Release() override;
    ~Tracer() override = default;
    void* AsInterface(InterfaceId id) override;
    int32_t Trace(const TraceHelper& point, const char* text) override;
    int32_t TraceV(const TraceHelper& point, const char* format, va_list args) override;
    bool IsFiltered(const TraceHelper&) override { return false; }
    void SetFlushOnWrite(bool flush) override { m_bFlushOnWrite = flush; }
    bool GetFlushOnWrite() override { return m_bFlushOnWrite; }
    void FinalRelease() override;

    // Sends output to `writer` (null: standard output). Takes the lock, so
    // it waits for a trace being written.
    void SetOutput(StdC::WriteFunction8 writer, void* context);
    // Whether records above level 99 add their source location line.
    void SetPrintLocations(bool print) { m_bPrintLocations = print; }
    bool PrintsLocations() const { return m_bPrintLocations; }

private:
    void Print(const char* format, ...);
    void PrintRecord(const TraceHelper& point, const char* text);

    char m_Buffer[kTraceBufferSize] = {};
    bool m_bInTrace = false; // changed only under m_Mutex
    std::atomic<bool> m_bFlushOnWrite {true};
#ifdef NDEBUG
    std::atomic<bool> m_bPrintLocations {false};
#else
    std::atomic<bool> m_bPrintLocations {true};
#endif
    std::atomic<int32_t> m_nRefCount {0};
    Thread::Mutex m_Mutex;
    StdC::WriteFunction8 m_pWriter = nullptr; // changed only under m_Mutex
    void* m_pWriterContext = nullptr;
};

} // namespace Qorv::Trace
