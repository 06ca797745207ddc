#include "core/trace/TraceGlobals.h"

#include "core/allocator/ICoreAllocator.h"
#include "core/trace/ITraceHelperTable.h"
#include "core/trace/ITracer.h"

namespace Qorv::Trace {
namespace {

constinit std::atomic<bool> gbGlobalsDestroyed {false};

} // namespace

TraceHelperTablePtrValue::~TraceHelperTablePtrValue()
{
    ITraceHelperTable* table = mpTable.exchange(nullptr);
    if (!table)
        return;
    table->UpdateTracer(nullptr); // trace points must not keep a released tracer
    table->Release();
}

TracerPtrValue::~TracerPtrValue()
{
    if (ITracer* tracer = mpTracer.exchange(nullptr))
        tracer->Release();
}

// The default allocator is touched first so that it is destroyed after the
// values that free through it.
TraceGlobals::TraceGlobals()
{
    Allocator::ICoreAllocator::GetDefaultAllocator();
}

TraceGlobals::~TraceGlobals()
{
    gbGlobalsDestroyed = true;
}

TraceGlobals* GetTraceGlobals()
{
    if (gbGlobalsDestroyed)
        return nullptr;
    static TraceGlobals sGlobals;
    return &sGlobals;
}

} // namespace Qorv::Trace
