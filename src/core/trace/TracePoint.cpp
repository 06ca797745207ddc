#include "core/trace/TracePoint.h"

#include "core/stdc/Printf.h"
#include "core/stdc/StringFunctions.h"
#include "core/trace/ITracer.h"
#include "core/trace/TraceLibrary.h"

namespace Qorv::Trace {
namespace {

constexpr const char kNoGroup[] = "<Unknown>";

// The trace point's tracer, making the default one when the point has none yet.
ITracer* TracerFor(const TraceHelper& point)
{
    if (ITracer* tracer = point.GetTracer())
        return tracer;
    if (point.IsDetached() || !GetTracer())
        return nullptr;
    return point.GetTracer();
}

int TraceThrough(ITracer* tracer, const TraceHelper& point, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = tracer->TraceV(point, format, args);
    va_end(args);
    return result;
}

} // namespace

int TraceFormatted(TraceHelper& point, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = TraceFormattedV(point, format, args);
    va_end(args);
    return result;
}

// "[group] text"; "[group]text" when the text itself starts with a bracket;
// the text alone for a trace point without a group.
int TraceFormattedV(TraceHelper& point, const char* format, va_list args)
{
    if (!format || !point.IsEnabled())
        return 0;
    ITracer* tracer = TracerFor(point);
    if (!tracer || tracer->IsFiltered(point))
        return 0;
    char text[kTraceBufferSize];
    int length = StdC::Vsnprintf(text, sizeof text, format, args);
    if (static_cast<unsigned>(length) >= sizeof text)
        return 0;
    const char* group = point.GetGroupName();
    if (StdC::Strcmp(group, kNoGroup) == 0)
        return TraceThrough(tracer, point, "%s", text);
    return TraceThrough(tracer, point, text[0] == '[' ? "[%s]%s" : "[%s] %s", group, text);
}

} // namespace Qorv::Trace
