/*
 * Formats a log record by copying its text into a reused buffer and ending it with a newline. For
 * trace points whose level exceeds kLevelLocationThreshold, it adds a line with the point's file,
 * line and function. The returned text stays valid only until the next FormatRecord on the same
 * formatter. Release deletes the object once the count would drop from 1, or when it is already 0.
 */
#include "core/trace/LogFormatterSimple.h"

#include "core/trace/LogRecord.h"
#include "core/trace/TraceAllocator.h"
#include "core/trace/TraceHelper.h"

namespace Qorv::Trace {

LogFormatterSimple::LogFormatterSimple(const char* name, Allocator::ICoreAllocator* allocator)
    : m_pAllocator(allocator ? allocator : GetLibraryAllocator())
    , m_Name(m_pAllocator)
    , m_Record(m_pAllocator)
{
    m_Name.Assign(name);
}

int LogFormatterSimple::AddRef()
{
    return ++m_nRefCount;
}

int LogFormatterSimple::Release()
{
    if (m_nRefCount > 1)
        return --m_nRefCount;
    m_nRefCount = 0;
    delete this;
    return 0;
}

void* LogFormatterSimple::AsInterface(InterfaceId id)
{
    if (id == IRefCounted::kInterfaceId || id == ILogFormatter::kInterfaceId || id == kInterfaceId)
        return static_cast<ILogFormatter*>(this);
    return nullptr;
}

const char* LogFormatterSimple::FormatRecord(const LogRecord& record)
{
    m_Record.Assign(record.GetText());
    size_t length = m_Record.GetLength();
    // An empty record becomes "\n" and "Ready" becomes "Ready\n"; text that already ends in a
    // newline gets none.
    if (length == 0 || m_Record.GetText()[length - 1] != '\n')
        m_Record.Append("\n", 1);
    const TraceHelper* point = record.GetTraceHelper();
    if (point && point->GetLevel() > kLevelLocationThreshold) {
        const ReportingLocation* location = point->GetReportingLocation();
        m_Record.AppendFormat(
            "%s(%d): %s\n", location->mpFile, int(location->mnLine), location->mpFunction);
    }
    return m_Record.GetText();
}

void LogFormatterSimple::SetName(const char* name)
{
    if (name != m_Name.GetText())
        m_Name.Assign(name);
}

ILogFormatter* LogFormatterSimple::Clone()
{
    return new (m_pAllocator, "QorvTrace/LogFormatterSimple")
        LogFormatterSimple(m_Name.GetText(), m_pAllocator);
}

} // namespace Qorv::Trace
