#pragma once
// The library's process-wide values, shared through the named-global registry
// of the standard-C library. Private to the trace library.
//
// All holders live in one function-local static, made on first use and
// destroyed at exit; after that GetTraceGlobals answers null, so a trace made
// by a later static destructor finds the library shut down instead of freed
// memory.

#include "core/stdc/AutoStaticOSGlobalPtr.h"
#include "core/thread/Mutex.h"
#include "core/trace/TraceTypes.h"

#include <atomic>
#include <cstdint>

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Trace {

class ITracer;
class ITraceHelperTable;

int DisplayTraceDialog(const char* title, const char* text, void* context);

struct TraceShutdownValue {
    std::atomic<bool> mbShutdown {false};
};

// Kept for other holders of the key; nothing here reads it.
struct TraceDialogEnabledValue {
    int32_t mnEnabled = 0;
};

// Kept for other holders of the key; nothing here reads it.
struct TraceDialogCallbackValue {
    void* mpCallback = nullptr;
    void* mpContext = nullptr;
};

// Owns one reference on the table; the last holder releases it.
struct TraceHelperTablePtrValue {
    std::atomic<ITraceHelperTable*> mpTable {nullptr};
    Allocator::ICoreAllocator* mpAllocator = nullptr; // null: the library allocator
    ~TraceHelperTablePtrValue();
};

// Owns one reference on the tracer; the last holder releases it.
struct TracerPtrValue {
    std::atomic<ITracer*> mpTracer {nullptr};
    Allocator::ICoreAllocator* mpAllocator = nullptr; // null: the library allocator
    ~TracerPtrValue();
};

struct TraceDisplayDialogValue {
    std::atomic<TraceDialogCallback> mpCallback {&DisplayTraceDialog};
    std::atomic<void*> mpContext {nullptr};
};

struct TraceGlobals {
    TraceGlobals();
    ~TraceGlobals();

    StdC::AutoStaticOSGlobalPtr<TraceShutdownValue, 0x0b97383a> mShutdown;
    StdC::AutoStaticOSGlobalPtr<TraceDialogEnabledValue, 0x00ee4655> mDialogEnabled;
    StdC::AutoStaticOSGlobalPtr<TraceDialogCallbackValue, 0x9209ae98> mDialogCallback;
    StdC::AutoStaticOSGlobalPtr<TraceDisplayDialogValue, 0x0b973acd> mDisplayDialog;
    StdC::AutoStaticOSGlobalPtr<TracerPtrValue, 0x0ea48606> mTracer;
    StdC::AutoStaticOSGlobalPtr<TraceHelperTablePtrValue, 0xeea485e3> mHelperTable;
    // Serialises the first creation of the table and the tracer.
    Thread::Mutex mCreateMutex;
};

// Null once destroyed at exit.
TraceGlobals* GetTraceGlobals();

} // namespace Qorv::Trace
