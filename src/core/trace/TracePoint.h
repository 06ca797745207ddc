#pragma once
// Logging through trace points, for every area of the system:
//
//     QORV_TRACE_ERROR("Files", "cannot open %s (%d)", path, error);
//     QORV_TRACE("Net", 50, "peer %d joined", seat);
//
// Each macro use is one static trace point (registered on first use) whose
// group is the area's tag. A record prints as "[group] text" on one line and,
// for levels above 99, a second line "file(line): function". The group must
// be a string literal (it is not copied). Safe from any thread.

#include "core/trace/TraceHelper.h"
#include "core/trace/TraceTypes.h"

#include <cstdarg>

namespace Qorv::Trace {

// A plain trace point's level when none is given.
inline constexpr int kLevelInfo = 25;
// Errors: high enough to print the source location.
inline constexpr int kLevelError = 150;

// Formats the record and writes it through the trace point's tracer (made on
// first need). Does nothing for a disabled or detached trace point, a null
// format, or a record of kTraceBufferSize characters or more. Returns the
// tracer's result.
int TraceFormatted(TraceHelper& point, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
int TraceFormattedV(TraceHelper& point, const char* format, va_list args);

} // namespace Qorv::Trace

#define QORV_TRACE_POINT(type, group, level, ...)                                                  \
    do {                                                                                           \
        static ::Qorv::Trace::TraceHelper qorvTracePoint_(                                         \
            type, group, level, ::Qorv::Trace::ReportingLocation {__FILE__, __LINE__, __func__});  \
        ::Qorv::Trace::TraceFormatted(qorvTracePoint_, __VA_ARGS__);                               \
    } while (0)

#define QORV_TRACE(group, level, ...)                                                              \
    QORV_TRACE_POINT(::Qorv::Trace::kTraceTypeTrace, group, level, __VA_ARGS__)

#define QORV_TRACE_ERROR(group, ...) QORV_TRACE(group, ::Qorv::Trace::kLevelError, __VA_ARGS__)
