/*
 * Implements the default tracer's reference counting, interface lookup and output. TraceV formats
 * into the member buffer and hands it to Trace under the same lock. Trace sends the text to
 * PrintRecord and to the alert callback, as the trace point's output bits choose. Print writes
 * through the set writer or, without one, to standard output.
 */
#include "core/trace/Tracer.h"

#include "core/stdc/StringFunctions.h"
#include "core/trace/TraceHelper.h"
#include "core/trace/TraceLibrary.h"
#include "core/trace/TraceLock.h"

#include <cstdio>

namespace Qorv::Trace {
namespace {

constexpr const char kAlertTitle[] = "Alert";

// Standard output through the C library's buffer; PrintRecord flushes it.
int WriteStandardOutput(
    const char* data, unsigned long count, void*, StdC::WriteFunctionState state)
{
    // Only intermediate-state calls carry text; any other state writes nothing and reports 0.
    if (state != StdC::kWriteFunctionStateIntermediate)
        return 0;
    return int(std::fwrite(data, 1, count, stdout));
}

} // namespace

int Tracer::AddRef()
{
    return m_nRefCount.fetch_add(1) + 1;
}

int Tracer::Release()
{
    int32_t count = m_nRefCount.fetch_sub(1) - 1;
    if (count != 0)
        return count;
    // Setting the count back to 1 before FinalRelease keeps an AddRef and Release pair made during
    // destruction from reaching zero again and deleting twice.
    m_nRefCount.store(1);
    FinalRelease();
    return 0;
}

void Tracer::FinalRelease()
{
    delete this;
}

void* Tracer::AsInterface(InterfaceId id)
{
    if (id == IRefCounted::kInterfaceId || id == ITracer::kInterfaceId)
        return static_cast<ITracer*>(this);
    return nullptr;
}

void Tracer::SetOutput(StdC::WriteFunction8 writer, void* context)
{
    TraceLock lock(m_Mutex);
    m_pWriter = writer;
    m_pWriterContext = context;
}

// The guard is cleared before the lock is given up: another thread that takes
// the lock next must not find it set.
int32_t Tracer::Trace(const TraceHelper& point, const char* text)
{
    if (!text)
        return 0;
    TraceLock lock(m_Mutex);
    // Set only while this thread is inside the output path, so a record raised from the writer or
    // the alert callback is dropped rather than recursing.
    if (m_bInTrace)
        return 0;
    m_bInTrace = true;
    uint32_t output = point.GetOutputType();
    if (output & kOutputPrint)
        PrintRecord(point, text);
    int32_t result = 0;
    if (output & kOutputAlert)
        result = CallTraceDialog(kAlertTitle, text);
    m_bInTrace = false;
    return result;
}

int32_t Tracer::TraceV(const TraceHelper& point, const char* format, va_list args)
{
    if (!format)
        return 0;
    TraceLock lock(m_Mutex);
    // Checked before formatting, because a nested trace would otherwise overwrite m_Buffer while
    // Trace is still printing it; the recursive lock lets the Trace call below take it again.
    if (m_bInTrace)
        return 0;
    int length = StdC::Vsnprintf(m_Buffer, kTraceBufferSize, format, args);
    if (static_cast<unsigned>(length) >= kTraceBufferSize)
        return 0; // cut short or failed: dropped
    return Trace(point, m_Buffer);
}

void Tracer::PrintRecord(const TraceHelper& point, const char* text)
{
    Print("%s", text);
    size_t length = StdC::Strlen(text);
    if (length > 0 && text[length - 1] != '\n')
        Print("\n");
    if (point.GetLevel() > kLevelLocationThreshold && m_bPrintLocations) {
        const ReportingLocation* location = point.GetReportingLocation();
        Print("%s(%d): %s\n", location->mpFile, int(location->mnLine), location->mpFunction);
    }
    // Only standard output is flushed; a set writer is never flushed here.
    if (m_bFlushOnWrite && !m_pWriter)
        std::fflush(stdout);
}

void Tracer::Print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (m_pWriter)
        StdC::Vcprintf(m_pWriter, m_pWriterContext, format, args);
    else
        StdC::Vcprintf(&WriteStandardOutput, nullptr, format, args);
    va_end(args);
}

} // namespace Qorv::Trace
