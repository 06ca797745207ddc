#pragma once
// The trace library's process-wide entry points. The helper table and the
// default tracer are made on first need (safely from any thread) and live
// until Shutdown or exit; Shutdown is final.

#include "core/trace/TraceTypes.h"

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Trace {

class ITracer;
class ITraceHelperTable;
class Tracer;
class TraceHelperTable;

// The logging server; null in this system (the default tracer is none), but
// the table and the default tracer exist afterwards. Null after Shutdown.
IServer* GetServer();

// The process-wide table, made on first call; null after Shutdown or when
// memory ran out.
ITraceHelperTable* GetTraceHelperTable();

// The current tracer, made as GetServer makes it; null after Shutdown or when
// memory ran out. Not owned by the caller.
ITracer* GetTracer();

// Marks the library shut down, takes the tracer away from every trace point
// and releases the table and the tracer.
void Shutdown();

// New objects with a reference count of 0 from `allocator` (null: the library
// allocator); null when memory ran out.
TraceHelperTable* CreateDefaultTraceHelperTable(Allocator::ICoreAllocator* allocator);
Tracer* CreateDefaultTracer(Allocator::ICoreAllocator* allocator);

// The default alert: shows nothing and returns 1.
int DisplayTraceDialog(const char* title, const char* text, void* context);

// Replaces the alert callback (null restores DisplayTraceDialog).
void SetTraceDialogCallback(TraceDialogCallback callback, void* context);

// Calls the alert callback with its context; DisplayTraceDialog's answer after exit.
int CallTraceDialog(const char* title, const char* text);

} // namespace Qorv::Trace
