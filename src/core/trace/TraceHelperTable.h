#pragma once
// The default helper table: an array of registered trace points and the
// tracer handed to each. Every operation but the reference counting holds the
// table's recursive mutex, so trace points may register from any thread.

#include "core/thread/Mutex.h"
#include "core/trace/ITraceHelperTable.h"
#include "core/trace/ZoneObject.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Qorv::Trace {

class TraceHelperTable : public ITraceHelperTable, public ZoneObject {
public:
    // The first registration makes room for this many trace points at once.
    static constexpr size_t kInitialCapacity = 4096;

    // The array's storage comes from `allocator` (null: the library allocator).
    explicit TraceHelperTable(Allocator::ICoreAllocator* allocator);

    int AddRef() override;
    int Release() override;
    ~TraceHelperTable() override;
    void* AsInterface(InterfaceId id) override;
    void UpdateTracer() override;
    void UpdateTracer(ITracer* tracer) override;
    void SetAllEnabled(bool enabled) override;
    // A trace point that cannot be stored (memory ran out) is handed a null tracer.
    void RegisterHelper(TraceHelper& point) override;
    void UnregisterHelper(TraceHelper& point) override;
    TraceHelper* ReserveHelper(
        TraceType type, const char* group, int level, const ReportingLocation& location) override;

private:
    bool Append(TraceHelper* point);
    bool Reallocate(size_t capacity);

    ITracer* m_pTracer = nullptr; // not owned
    TraceHelper** m_pHelpers = nullptr;
    size_t m_nHelperCount = 0;
    size_t m_nHelperCapacity = 0;
    Allocator::ICoreAllocator* m_pAllocator;
    Thread::Mutex m_Mutex;
    std::atomic<int32_t> m_nRefCount {0};
};

} // namespace Qorv::Trace
