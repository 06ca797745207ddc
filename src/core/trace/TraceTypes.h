#pragma once
// Vocabulary shared by the trace library: interface ids, trace point types,
// output bits and source locations.

#include <cstddef>
#include <cstdint>

namespace Qorv::Trace {

using InterfaceId = uint32_t;

// The logging-server interface. No server exists in this system; GetServer
// asks the tracer for this id and answers null.
inline constexpr InterfaceId kServerInterfaceId = 0x23ab34a1;
class IServer; // never defined here

enum TraceType : int32_t {
    kTraceTypeAssert = 0,
    kTraceTypeVerify = 1,
    kTraceTypeTrace = 2,
    kTraceTypeFail = 3,
};

// Bits of a trace point's output type.
inline constexpr uint32_t kOutputPrint = 1; // write to the tracer's output
inline constexpr uint32_t kOutputAlert = 2; // raise an alert

// Trace points above this level also print their source location.
inline constexpr int kLevelLocationThreshold = 99;

// Capacity of a tracer's format buffer; longer formatted texts are dropped.
inline constexpr size_t kTraceBufferSize = 2048;

struct ReportingLocation {
    const char* mpFile = nullptr;
    int32_t mnLine = 0;
    const char* mpFunction = nullptr;
};

// The alert callback: (title, text, context); its result is the trace's result.
using TraceDialogCallback = int (*)(const char* title, const char* text, void* context);

} // namespace Qorv::Trace
