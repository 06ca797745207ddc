// The helper table and the tracer are published through atomics so that trace
// points on any thread read them without a lock; their first creation runs
// under the globals' creation mutex (lock order: creation mutex, then table).
#include "core/trace/TraceLibrary.h"

#include "core/trace/TraceGlobals.h"
#include "core/trace/TraceHelperTable.h"
#include "core/trace/TraceLock.h"
#include "core/trace/Tracer.h"

namespace Qorv::Trace {
namespace {

bool IsShutDown(TraceGlobals& globals)
{
    return !globals.mShutdown.get() || globals.mShutdown->mbShutdown.load();
}

// Takes a reference on `object` and releases the one on what `slot` held.
template <class Interface> void Install(std::atomic<Interface*>& slot, Interface* object)
{
    object->AddRef();
    if (Interface* old = slot.exchange(object, std::memory_order_acq_rel))
        old->Release();
}

// Caller holds the creation mutex.
ITraceHelperTable* MakeTable(TraceHelperTablePtrValue& value)
{
    if (ITraceHelperTable* table = value.mpTable.load(std::memory_order_acquire))
        return table;
    ITraceHelperTable* table = CreateDefaultTraceHelperTable(value.mpAllocator);
    if (table)
        Install(value.mpTable, table);
    return table;
}

// Caller holds the creation mutex.
ITracer* MakeTracer(TraceGlobals& globals)
{
    if (ITracer* tracer = globals.mTracer->mpTracer.load(std::memory_order_acquire))
        return tracer;
    ITraceHelperTable* table = MakeTable(*globals.mHelperTable);
    ITracer* tracer = CreateDefaultTracer(globals.mTracer->mpAllocator);
    if (!tracer)
        return nullptr;
    // Trace points learn the tracer before it is published: a thread that finds
    // it through GetTracer() must also find it in its own trace points.
    if (table)
        table->UpdateTracer(tracer);
    Install(globals.mTracer->mpTracer, tracer);
    return tracer;
}

// The globals when the library is usable, else null.
TraceGlobals* LiveGlobals()
{
    TraceGlobals* globals = GetTraceGlobals();
    if (!globals || IsShutDown(*globals) || !globals->mTracer.get() || !globals->mHelperTable.get())
        return nullptr;
    return globals;
}

} // namespace

ITracer* GetTracer()
{
    TraceGlobals* globals = LiveGlobals();
    if (!globals)
        return nullptr;
    if (ITracer* tracer = globals->mTracer->mpTracer.load(std::memory_order_acquire))
        return tracer;
    TraceLock lock(globals->mCreateMutex);
    return IsShutDown(*globals) ? nullptr : MakeTracer(*globals);
}

IServer* GetServer()
{
    ITracer* tracer = GetTracer();
    if (!tracer)
        return nullptr;
    return static_cast<IServer*>(tracer->AsInterface(kServerInterfaceId));
}

ITraceHelperTable* GetTraceHelperTable()
{
    TraceGlobals* globals = LiveGlobals();
    if (!globals)
        return nullptr;
    if (ITraceHelperTable* table = globals->mHelperTable->mpTable.load(std::memory_order_acquire))
        return table;
    TraceLock lock(globals->mCreateMutex);
    return IsShutDown(*globals) ? nullptr : MakeTable(*globals->mHelperTable);
}

void Shutdown()
{
    TraceGlobals* globals = GetTraceGlobals();
    if (!globals || !globals->mShutdown.get())
        return;
    TraceLock lock(globals->mCreateMutex);
    globals->mShutdown->mbShutdown = true;
    if (globals->mHelperTable.get()) {
        if (ITraceHelperTable* table = globals->mHelperTable->mpTable.exchange(nullptr)) {
            table->UpdateTracer(nullptr); // no trace point keeps the released tracer
            table->Release();
        }
    }
    if (globals->mTracer.get()) {
        if (ITracer* tracer = globals->mTracer->mpTracer.exchange(nullptr))
            tracer->Release();
    }
}

TraceHelperTable* CreateDefaultTraceHelperTable(Allocator::ICoreAllocator* allocator)
{
    return new (allocator, "QorvTrace/TraceHelperTable") TraceHelperTable(allocator);
}

Tracer* CreateDefaultTracer(Allocator::ICoreAllocator* allocator)
{
    return new (allocator, "QorvTrace/Tracer") Tracer();
}

int DisplayTraceDialog(const char*, const char*, void*)
{
    return 1;
}

void SetTraceDialogCallback(TraceDialogCallback callback, void* context)
{
    TraceGlobals* globals = GetTraceGlobals();
    if (!globals || !globals->mDisplayDialog.get())
        return;
    globals->mDisplayDialog->mpContext = context;
    globals->mDisplayDialog->mpCallback = callback ? callback : &DisplayTraceDialog;
}

int CallTraceDialog(const char* title, const char* text)
{
    TraceGlobals* globals = GetTraceGlobals();
    if (!globals || !globals->mDisplayDialog.get())
        return DisplayTraceDialog(title, text, nullptr);
    TraceDialogCallback callback = globals->mDisplayDialog->mpCallback;
    return callback(title, text, globals->mDisplayDialog->mpContext);
}

} // namespace Qorv::Trace
