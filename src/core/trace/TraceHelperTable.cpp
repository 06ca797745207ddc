/*
 * Keeps a growing array of pointers to registered trace points and the tracer last handed to them,
 * with every change made under one mutex. RegisterHelper gives a point the current tracer and
 * appends it. UpdateTracer pushes the tracer to each stored point. UnregisterHelper clears a
 * point's tracer and removes it while keeping the order. The table stores the points but never
 * deletes them.
 */
#include "core/trace/TraceHelperTable.h"

#include "core/allocator/ICoreAllocator.h"
#include "core/trace/TraceAllocator.h"
#include "core/trace/TraceHelper.h"
#include "core/trace/TraceLock.h"

#include <cstring>
#include <new>

namespace Qorv::Trace {

TraceHelperTable::TraceHelperTable(Allocator::ICoreAllocator* allocator)
    : m_pAllocator(allocator ? allocator : GetLibraryAllocator())
{
}

TraceHelperTable::~TraceHelperTable()
{
    if (m_pHelpers)
        m_pAllocator->Free(m_pHelpers, m_nHelperCapacity * sizeof(TraceHelper*));
}

int TraceHelperTable::AddRef()
{
    // fetch_add returns the old value, so this answers the new count.
    return m_nRefCount.fetch_add(1) + 1;
}

int TraceHelperTable::Release()
{
    int32_t count = m_nRefCount.fetch_sub(1) - 1;
    if (count != 0)
        return count;
    m_nRefCount.store(1); // keeps a stray AddRef/Release pair in the destructor harmless
    delete this;
    return 0;
}

void* TraceHelperTable::AsInterface(InterfaceId id)
{
    if (id == IRefCounted::kInterfaceId || id == ITraceHelperTable::kInterfaceId)
        return static_cast<ITraceHelperTable*>(this);
    return nullptr;
}

void TraceHelperTable::UpdateTracer()
{
    TraceLock lock(m_Mutex);
    for (size_t i = 0; i < m_nHelperCount; ++i)
        m_pHelpers[i]->UpdateTracer(m_pTracer);
}

void TraceHelperTable::UpdateTracer(ITracer* tracer)
{
    TraceLock lock(m_Mutex);
    m_pTracer = tracer;
    // This relocks m_Mutex while it is already held, which relies on the mutex being recursive.
    UpdateTracer();
}

void TraceHelperTable::SetAllEnabled(bool enabled)
{
    TraceLock lock(m_Mutex);
    for (size_t i = 0; i < m_nHelperCount; ++i)
        m_pHelpers[i]->SetEnabled(enabled);
}

void TraceHelperTable::RegisterHelper(TraceHelper& point)
{
    TraceLock lock(m_Mutex);
    // Holding the lock means an UpdateTracer on another thread cannot slip in between this
    // assignment and the append.
    point.UpdateTracer(m_pTracer);
    if (!Append(&point))
        point.UpdateTracer(nullptr); // unreachable by later updates: keep it silent
}

void TraceHelperTable::UnregisterHelper(TraceHelper& point)
{
    TraceLock lock(m_Mutex);
    // The tracer is cleared first, so a point missing from the array, such as one whose append
    // failed, still ends up with no tracer.
    point.UpdateTracer(nullptr);
    for (size_t i = 0; i < m_nHelperCount; ++i) {
        if (m_pHelpers[i] != &point)
            continue;
        std::memmove(
            m_pHelpers + i, m_pHelpers + i + 1, (m_nHelperCount - i - 1) * sizeof(TraceHelper*));
        --m_nHelperCount;
        return;
    }
}

TraceHelper* TraceHelperTable::ReserveHelper(
    TraceType type, const char* group, int level, const ReportingLocation& location)
{
    // Memory comes from the library allocator, not the table's; the constructor then registers the
    // point with the process-wide table.
    void* memory
        = GetLibraryAllocator()->Alloc(sizeof(TraceHelper), nullptr, 0, alignof(TraceHelper), 0);
    if (!memory)
        return nullptr;
    return new (memory) TraceHelper(type, group, level, location);
}

bool TraceHelperTable::Append(TraceHelper* point)
{
    // The first registration jumps straight to 4096 slots. Once those fill, capacity doubles to
    // 8192, 16384 and on.
    if (m_nHelperCount == 0 && m_nHelperCapacity < kInitialCapacity
        && !Reallocate(kInitialCapacity))
        return false;
    if (m_nHelperCount == m_nHelperCapacity
        && !Reallocate(m_nHelperCapacity ? m_nHelperCapacity * 2 : 1))
        return false;
    m_pHelpers[m_nHelperCount++] = point;
    return true;
}

bool TraceHelperTable::Reallocate(size_t capacity)
{
    void* memory = m_pAllocator->Alloc(capacity * sizeof(TraceHelper*), "QorvTrace/HelperArray", 0);
    if (!memory)
        return false;
    auto* helpers = static_cast<TraceHelper**>(memory);
    if (m_nHelperCount > 0)
        std::memcpy(helpers, m_pHelpers, m_nHelperCount * sizeof(TraceHelper*));
    // The old block is freed with the size it was allocated with.
    if (m_pHelpers)
        m_pAllocator->Free(m_pHelpers, m_nHelperCapacity * sizeof(TraceHelper*));
    m_pHelpers = helpers;
    m_nHelperCapacity = capacity;
    return true;
}

} // namespace Qorv::Trace
