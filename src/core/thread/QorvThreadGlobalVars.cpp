/*
 * Hands out thread records from a fixed array of slots, each guarded by an in-use flag, and falls
 * back to the heap when every slot is taken. The singleton is allocated once and never deleted.
 */
#include "core/thread/QorvThreadGlobalVars.h"

#include <new>

namespace Qorv::Thread {

QorvThreadGlobalVars& QorvThreadGlobalVars::Get()
{
    static QorvThreadGlobalVars* globals = new QorvThreadGlobalVars;
    return *globals;
}

QorvThreadDynamicData* QorvThreadGlobalVars::AcquireRecord()
{
    for (int i = 0; i < kPoolSize; ++i) {
        int expected = 0;
        // Only the caller whose exchange turns 0 into 1 gets the slot, so two threads never
        // construct into the same bytes.
        if (m_inUse[i].compare_exchange_strong(expected, 1, std::memory_order_acquire))
            return new (m_pool[i].bytes) QorvThreadDynamicData(i);
    }
    return new (std::nothrow) QorvThreadDynamicData(-1);
}

void QorvThreadGlobalVars::DestroyRecord(QorvThreadDynamicData* record)
{
    int slot = record->m_poolSlot;
    if (slot < 0) {
        delete record;
        return;
    }
    record->~QorvThreadDynamicData();
    // This release store pairs with the acquire in AcquireRecord, so the destructor's writes are
    // done before another thread reuses the slot.
    m_inUse[slot].store(0, std::memory_order_release);
}

int QorvThreadGlobalVars::CountPoolSlotsInUse() const
{
    int count = 0;
    for (const auto& flag : m_inUse)
        count += flag.load(std::memory_order_relaxed);
    return count;
}

} // namespace Qorv::Thread
