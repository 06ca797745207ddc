#include "shell/framework/trace/LogFormatter.h"

#include "core/trace/LogRecord.h"
#include "core/trace/TraceHelper.h"
#include "core/trace/TraceLibrary.h"

#include <cstring>

namespace Qorv::Brisel {

LogFormatter::LogFormatter(Allocator::ICoreAllocator* allocator)
    : LogFormatterSimple("QorvMCore/LogFormatter", allocator)
    , mOutput(m_pAllocator)
{
}

const char* LogFormatter::FormatRecord(const Trace::LogRecord& record)
{
    const Trace::TraceHelper* point = record.GetTraceHelper();
    const char* group = point ? point->GetGroupName() : nullptr;
    const char* text = record.GetText() ? record.GetText() : "";
    if (group == nullptr || std::strcmp(group, "<Unknown>") == 0)
        mOutput.Assign(text);
    else {
        mOutput.Assign("");
        mOutput.AppendFormat(text[0] == '[' ? "[%s]%s" : "[%s] %s", group, text);
    }
    if (point == nullptr || point->GetLevel() <= Trace::kLevelLocationThreshold)
        return mOutput.GetText();
    const size_t length = mOutput.GetLength();
    if (length == 0 || mOutput.GetText()[length - 1] != '\n')
        mOutput.Append("\n", 1);
    const Trace::ReportingLocation* location = point->GetReportingLocation();
    mOutput.AppendFormat("%s(%d): %s\n", location->mpFile ? location->mpFile : "",
        int(location->mnLine), location->mpFunction ? location->mpFunction : "");
    return mOutput.GetText();
}

void InitTraceSystem()
{
    // The trace library of this system has no logging server (GetServer
    // answers null), hence no "AppDebugger" reporter to give the formatter
    // to: trace points print through the library's own tracer.
    if (Trace::GetServer() == nullptr)
        return;
}

void ShutdownTraceSystem()
{
    Trace::Shutdown();
}

} // namespace Qorv::Brisel
